#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

namespace platform::ui {

class SearchBar;
class ViewController;

// A search field and the screen of its results, laid over the screen that owns the
// search (the context) while active. Searching itself is the context's business: it is
// the field's delegate and fills the results screen.
class SearchController : public QObject {
    Q_OBJECT

public:
    // Takes ownership of the results screen.
    SearchController(ViewController* searchResultsController, ViewController* context);
    ~SearchController() override;

    // Made with the controller; whoever shows it (as a table header, say) owns it then.
    SearchBar* searchBar() const { return m_searchBar; }
    ViewController* searchResultsController() const { return m_searchResultsController; }

    bool isActive() const { return m_active; }
    // Active, the results screen is a child of the context and its view lies over the
    // context's view at resultsFrame; it appears and disappears with the change.
    void setActive(bool active);
    QRectF resultsFrame() const { return m_resultsFrame; }
    void setResultsFrame(const QRectF& frame);

private:
    QPointer<ViewController> m_searchResultsController;
    QPointer<ViewController> m_context;
    QPointer<SearchBar> m_searchBar;
    QRectF m_resultsFrame;
    bool m_active = false;
};

} // namespace platform::ui
