/*
 * Fills the tab's view with the start list, which is made when the view loads and is the one child
 * reported as shown.
 */
#include "MZRStoreLocatorViewController.h"

#include "MZRStoreLocatorTableViewController.h"

#include "ui/View.h"

MZRStoreLocatorViewController::MZRStoreLocatorViewController(QObject* parent) : MZRBaseViewController(parent) {}

void MZRStoreLocatorViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_tableViewController = new MZRStoreLocatorTableViewController(platform::ui::TableView::Style::Plain);
    addChildViewController(m_tableViewController);
    platform::ui::View* list = m_tableViewController->view();
    list->setFrame(view()->bounds());
    // The frame is copied from the bounds just once; the mask makes the list follow later size
    // changes.
    list->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(list);
}

QList<platform::ui::ViewController*> MZRStoreLocatorViewController::shownChildViewControllers() const
{
    // Before viewDidLoad there is no list to report.
    if (m_tableViewController)
        return {m_tableViewController};
    return {};
}
