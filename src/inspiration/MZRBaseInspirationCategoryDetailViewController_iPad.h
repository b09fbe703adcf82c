#pragma once

#include "MZRBaseInspirationCategoryDetailViewController.h"
#include "MZRBaseSearchViewController_iPad.h"

#include <QPointer>

class MZRSideMenuContainerViewController_iPad;

namespace platform::ui {
class Button;
}

// The tablet frame of an editorial category's books: the search-bar wrapper around a
// side-menu container whose content is the list and whose panel, pinned at the start,
// a subclass fills in setupSideMenu.
class MZRBaseInspirationCategoryDetailViewController_iPad : public MZRBaseSearchViewController_iPad {
    Q_OBJECT

public:
    explicit MZRBaseInspirationCategoryDetailViewController_iPad(MZRBaseInspirationCategoryDetailViewController* detailViewController,
                                                                 QObject* parent = nullptr);
    ~MZRBaseInspirationCategoryDetailViewController_iPad() override;

    MZRBaseInspirationCategoryDetailViewController* detailViewController() const { return m_detailViewController; }
    MZRSideMenuContainerViewController_iPad* sideMenuContainerController() const;

    // The pin button's action: a selected pin means a pinned panel.
    void pinButonAction(platform::ui::Button* sender);

protected:
    void viewDidLoad() override;
    // Called at the end of the view's set-up; builds the side panel.
    virtual void setupSideMenu() {}
    // Whether the panel starts pinned; one the frame disables does not, or it stayed in
    // sight, as a disabled panel that is pinned stays.
    virtual bool pinsSideMenuAtFirst() const { return true; }

private:
    QPointer<MZRBaseInspirationCategoryDetailViewController> m_detailViewController;
};
