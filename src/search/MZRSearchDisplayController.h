/*
 * Declares the link between a host screen and its search display. The host constructs the
 * controller with a search bar and its own view controller, sets a delegate and calls
 * showSearchController() to open or close the search. Events travel the other way, from the
 * display through the overridden callbacks to the host's delegate.
 */
#pragma once

#include "MZRSearchDisplayViewController.h"

#include <QObject>
#include <QPointer>

class MZRSearchDisplayController;

class MZRSearchDisplayControllerDelegate {
public:
    virtual ~MZRSearchDisplayControllerDelegate() = default;
    // The one event a host must handle; the others have empty default bodies and can be left out.
    virtual void searchDisplayControllerDidSelectBarcodeButton(MZRSearchDisplayController& controller) = 0;
    virtual void searchDisplayControllerDidBeginSearch(MZRSearchDisplayController&) {}
    virtual void searchDisplayControllerDidEndSearch(MZRSearchDisplayController&) {}
    virtual void searchDisplayControllerDidShowHistory(MZRSearchDisplayController&) {}
};

// Puts a search display controller over a host screen's view, shows and hides it and
// hands its events to the host.
class MZRSearchDisplayController : public QObject, public MZRSearchDisplayViewControllerDelegate {
    Q_OBJECT
public:
    // The contents controller must not be null, as its view is used at once to mount the display.
    MZRSearchDisplayController(platform::ui::SearchBar* searchBar, platform::ui::ViewController* contentsController);
    ~MZRSearchDisplayController() override;

    MZRSearchDisplayControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; a host that is destroyed first has to reset this to null, since a plain pointer
    // doesn't notice.
    void setDelegate(MZRSearchDisplayControllerDelegate* delegate) { m_delegate = delegate; }
    platform::ui::SearchBar* searchBar() const { return m_searchBar; }
    MZRSearchDisplayViewController* searchDisplayViewController() const { return m_searchDisplayViewController; }
    platform::ui::ViewController* contentsController() const { return m_contentsController; }

    void showSearchController(bool show);

    void searchDisplayViewControllerDidSelectBarcodeButton(MZRSearchDisplayViewController& controller) override;
    void searchDisplayViewControllerDidBeginSearch(MZRSearchDisplayViewController& controller) override;
    void searchDisplayViewControllerDidEndSearch(MZRSearchDisplayViewController& controller) override;
    void searchDisplayViewControllerDidShowHistory(MZRSearchDisplayViewController& controller) override;

private:
    MZRSearchDisplayControllerDelegate* m_delegate = nullptr;
    QPointer<platform::ui::SearchBar> m_searchBar;
    // These three are guarded pointers that turn null when their object is destroyed, so this
    // class neither deletes them nor keeps them alive.
    QPointer<MZRSearchDisplayViewController> m_searchDisplayViewController;
    QPointer<platform::ui::ViewController> m_contentsController;
};
