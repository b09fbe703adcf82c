/*
 * Fills the navigation table with three sections of sample rows, covering the item types 0 to 9.
 * viewDidLoad writes titles, rows and footers into the data source that the base class provides,
 * then reloads the table. The type number given with a row decides what kind of item comes back,
 * which is then filled in through its setters.
 */
#include "MZRKitSampleNavigationItems.h"

#include "MZRSegmentedControlNavigationTableCellItem.h"

#include "ui/Image.h"

MZRKitSampleNavigationItems::MZRKitSampleNavigationItems(QObject* parent)
    : MZRBaseNavigationItemTableViewController(platform::ui::TableView::Style::Grouped, parent)
{
    setTitle(QStringLiteral("Navigation items"));
}

void MZRKitSampleNavigationItems::viewDidLoad()
{
    MZRBaseNavigationItemTableViewController::viewDidLoad();
    MZRNavigationTableViewDataSource& source = *navigationDataSource();
    source.setTitleForSection(QStringLiteral("Account"), 0);
    // The two numbers are the type and then the section; both are plain integers, so swapping them
    // would still compile.
    source.addNavigationItemWithTitle(QStringLiteral("Name"), 1, 0)->setPlaceholder(QStringLiteral("First and last name"));
    source.addNavigationItemWithTitle(QStringLiteral("E-mail"), 2, 0)->setPlaceholder(QStringLiteral("name@example.com"));
    source.addNavigationItemWithTitle(QStringLiteral("Password"), 3, 0)->setPlaceholder(QStringLiteral("Password"));
    source.addNavigationItemWithTitle(QStringLiteral("Log in"), 4, 0);
    source.setFooterTextForSection(QStringLiteral("Rows of types 1 to 4: text, e-mail, password and an action."), 0);

    source.setTitleForSection(QStringLiteral("Settings"), 1);
    source.addNavigationItemWithTitle(QStringLiteral("My orders"), 0, 1);
    source.addNavigationItemWithTitle(QStringLiteral("Customer number"), 5, 1)->setText(QStringLiteral("4711 0815"));
    // The call returns the general item type, and the segment setters exist on the derived one. If
    // type 9 yielded another class, the cast would give null and the row would stay without
    // segments.
    auto sort = std::dynamic_pointer_cast<MZRSegmentedControlNavigationTableCellItem>(
        source.addNavigationItemWithTitle(QStringLiteral("Sort by"), 9, 1));
    if (sort) {
        sort->setSegmentTitles({QStringLiteral("Date"), QStringLiteral("Price"), QStringLiteral("Title")});
        sort->setSelectedSegementIndex(1);
    }

    source.setTitleForSection(QStringLiteral("Shop"), 2);
    const platform::ui::Image logo = platform::ui::Image::imageNamed(QStringLiteral("branding_logo"));
    // The type also makes the title: 6, 7 and 8 become Bookshop 1, 2 and 3. Type 6 is the selected
    // one.
    for (quint64 type : {6, 7, 8}) {
        const auto tenant = source.addNavigationItemWithTitle(QStringLiteral("Bookshop %1").arg(type - 5), type, 2);
        tenant->setImage(logo);
        tenant->setSelected(type == 6);
    }
    source.setFooterTextForSection(QStringLiteral("Tenant rows: ticked, opening and fixed."), 2);
    // Comes last, so that the table picks up the rows added after its base class had loaded.
    tableView()->reloadData();
}
