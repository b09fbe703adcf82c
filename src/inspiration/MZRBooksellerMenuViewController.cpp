/*
 * Fills the phone tab with a single child, the bookseller menu, which is made in viewDidLoad and
 * resized with the tab's view.
 */
#include "MZRBooksellerMenuViewController.h"

#include "MZRBooksellerMenuTableViewController.h"

#include "ui/View.h"

MZRBooksellerMenuViewController::MZRBooksellerMenuViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRBooksellerMenuViewController::~MZRBooksellerMenuViewController() = default;

void MZRBooksellerMenuViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_menu = new MZRBooksellerMenuTableViewController;
    // Set before the menu's view is added, so the first answer finds its handler; a failed request
    // ends the first load too.
    m_menu->setNameAnsweredHandler([this] { firstLoadDidFinish(); });
    addChildViewController(m_menu);
    platform::ui::View* menuView = m_menu->view();
    menuView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    menuView->setFrame(view()->bounds());
    view()->addSubview(menuView);
}

QList<platform::ui::ViewController*> MZRBooksellerMenuViewController::shownChildViewControllers() const
{
    // Empty before the view loads and once the menu has left this parent.
    if (m_menu && m_menu->parentViewController() == this)
        return {m_menu.data()};
    return {};
}
