#pragma once

#include "MZRNavigationController.h"

#include <QString>

class MZRModalSearchNavigationController;

namespace platform::ui {
class TextField;
}

// Told by the modal search about the screen that opened it.
class MZRModalSearchNavigationControllerDelegate {
public:
    virtual ~MZRModalSearchNavigationControllerDelegate() = default;
    // The user picked a tab in the modal search's own tab bar; the modal search closes.
    virtual void modalSearchViewControllerDidSelectTabWithIdentifier(MZRModalSearchNavigationController& modalSearch,
                                                                     const QString& identifier) = 0;
    virtual void modalSearchViewControllerDidCancel(MZRModalSearchNavigationController& modalSearch) = 0;
};

// The tablet's one modal search over the whole app, as the tab screens' search fields
// see it. The search feature makes the real one (a subclass, through the hook of
// MZRBaseSearchViewController_iPad); until then this class is a stand-in: one page with
// a search field.
class MZRModalSearchNavigationController : public MZRNavigationController {
    Q_OBJECT

public:
    explicit MZRModalSearchNavigationController(QObject* parent = nullptr);
    ~MZRModalSearchNavigationController() override;

    // The field's text at the moment; empty when nothing was entered.
    virtual QString currentSearchTerm() const;
    // Searched when the modal search next shows; empty for an empty start.
    virtual void setInitialSearchTerm(const QString& term);
    QString initialSearchTerm() const { return m_initialSearchTerm; }
    // Whether the search field takes the keyboard when the search page shows.
    virtual void setSearchBarShouldBecomeFirstResponder(bool becomeFirstResponder);
    bool searchBarShouldBecomeFirstResponder() const { return m_searchBarShouldBecomeFirstResponder; }
    // Back to the first page with an empty term and no filters, and search that.
    virtual void initiateNewSearch();

    // Not owned; the delegate clears itself when it goes.
    MZRModalSearchNavigationControllerDelegate* modalDelegate() const { return m_modalDelegate; }
    void setModalDelegate(MZRModalSearchNavigationControllerDelegate* delegate) { m_modalDelegate = delegate; }

    // The user's two ways out: a tab of the modal search's tab bar, or cancel. Each
    // closes the modal search and tells the delegate.
    void selectTabWithIdentifier(const QString& identifier);
    void cancel();

    void viewDidAppear(bool animated) override;

protected:
    // The search feature's own modal search, with its own first page.
    MZRModalSearchNavigationController(platform::ui::ViewController* rootViewController, QObject* parent);

private:
    platform::ui::TextField* searchField() const;

    QString m_initialSearchTerm;
    bool m_searchBarShouldBecomeFirstResponder = false;
    MZRModalSearchNavigationControllerDelegate* m_modalDelegate = nullptr;
};
