/*
 * Hosts the account table in two containers. The first makes the table itself and adds it as a
 * child filling its view; the second, for the iPad, hands a new table to the search base class and
 * reaches it through contentController(). Neither holds account logic of its own.
 */
#include "MZRAccountSettingsViewController.h"

#include "foundation/LocalizedStrings.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

MZRAccountSettingsViewController::MZRAccountSettingsViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRAccountSettingsTableViewController* MZRAccountSettingsViewController::contentViewController()
{
    // Made on demand, so a caller may configure the table before the view loads; viewDidLoad then
    // uses the same one.
    if (!m_contentViewController)
        m_contentViewController = new MZRAccountSettingsTableViewController(this);
    return m_contentViewController;
}

void MZRAccountSettingsViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    MZRAccountSettingsTableViewController* content = contentViewController();
    addChildViewController(content);
    content->view()->setFrame(view()->bounds());
    content->view()->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(content->view());
}

QList<platform::ui::ViewController*> MZRAccountSettingsViewController::shownChildViewControllers() const
{
    // The table counts as shown only once viewDidLoad has made it a child; until then the list is
    // empty.
    if (m_contentViewController && m_contentViewController->parentViewController() == this)
        return {m_contentViewController.data()};
    return {};
}

MZRAccountSettingsViewController_iPad::MZRAccountSettingsViewController_iPad(QObject* parent)
    : MZRBaseSearchViewController_iPad(new MZRAccountSettingsTableViewController, parent)
{
}

MZRAccountSettingsTableViewController* MZRAccountSettingsViewController_iPad::contentViewController() const
{
    return qobject_cast<MZRAccountSettingsTableViewController*>(contentController());
}

void MZRAccountSettingsViewController_iPad::viewDidLoad()
{
    MZRBaseSearchViewController_iPad::viewDidLoad();
    // The tab keeps its own short name: the title is for the bar.
    platform::ui::TabBarItem* item = tabBarItem();
    // Read before setTitle, which may change the tab item's title too, and put back afterwards.
    const QString tabTitle = item->title();
    setTitle(platform::localizedString(QStringLiteral("menu_accountsettings")));
    item->setTitle(tabTitle);
}
