#include "MZRNavigationTableCellItem.h"
#include "MZRNavigationTableViewCellFactory.h"
#include "MZRNavigationTableViewDataSource.h"
#include "MZRSegmentedControlNavigationTableCellItem.h"
#include "MZRTableViewCell.h"

#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <map>

using platform::ui::IndexPath;
using Item = MZRNavigationTableViewDataSource::Item;

namespace {

// Records the item it was last prepared with, so a test can compare the pointer itself. The Qt
// class has to come first among the bases, and because of Q_OBJECT in a source file the moc output
// is included at the end.
class ItemRow : public platform::ui::TableViewCell, public MZRTableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;
    // If the variant holds anything but an item pointer, value() gives a null pointer, and the
    // comparison with the expected item fails.
    void prepareWithObject(const QVariant& object) override { shown = object.value<Item>(); }
    Item shown;
};

// The row-type to cell-class table the navigation cells follow; plain rows stand in for them.
class RowFactory : public MZRNavigationTableViewCellFactory {
public:
    // The type is used directly as an index, so the limit must match the ten entries, 0 to 9. A
    // new row type needs an entry in the right place as well as a higher limit.
    QString cellClassNameForType(quint64 type) const override
    {
        static const char* const names[] = {
            "MZRNavigationTableViewCell",          "MZRTextFieldNavigationTableViewCell",
            "MZRTextFieldNavigationTableViewCell", "MZRTextFieldNavigationTableViewCell",
            "MZRNavigationTableViewCell",          "MZRTitleTextNavigationTableViewCell",
            "MZRMandantNavigationTableViewCell",   "MZRMandantNavigationTableViewCell",
            "MZRMandantNavigationTableViewCell",   "MZRSegmentedControlNavigationTableViewCell",
        };
        return type <= kLastNavigationTableType ? QString::fromLatin1(names[type]) : QString();
    }
    platform::ui::TableViewCell* navigationTableViewCellWithType(quint64 type) const override
    {
        if (type > kLastNavigationTableType)
            return nullptr;
        // Counted only when a cell is really made, so a cell taken from the table's pool leaves
        // the number as it is.
        ++made[type];
        // The new row belongs to the caller. The identifier comes from the base factory, which
        // joins the class name from above with the type.
        return new ItemRow(platform::ui::TableViewCell::Style::Default, resuseIdentifierForType(type));
    }
    // Mutable because the interface makes cells through const methods, and the tests hold the
    // factory as const too.
    mutable std::map<quint64, int> made;
};

QStringList titles(const QList<Item>& items)
{
    QStringList list;
    for (const Item& item : items) {
        const IndexPath& path = item->indexPath();
        list.append(QStringLiteral("%1@%2.%3").arg(item->title()).arg(path.section()).arg(path.row()));
    }
    return list;
}

} // namespace

// Null and empty texts are kept apart here because they mean different things to an input cell.
TEST(NavigationItems, NewItemsHoldEmptyStringsAndTypeNineIsSegmented)
{
    // An item constructed directly has a null text; only the factory function below fills in empty
    // strings.
    EXPECT_TRUE(MZRNavigationTableCellItem().text().isNull());
    const auto item = MZRNavigationTableCellItem::navigationitemWithTitle("Name", 1, IndexPath::forRow(2, 1));
    EXPECT_EQ(item->title(), "Name");
    EXPECT_EQ(item->type(), 1u);
    EXPECT_EQ(item->indexPath(), IndexPath::forRow(2, 1));
    EXPECT_FALSE(item->text().isNull());
    EXPECT_TRUE(item->text().isEmpty());
    EXPECT_FALSE(item->placeholder().isNull());
    EXPECT_FALSE(item->selected());
    EXPECT_TRUE(item->identifier().isNull());

    MZRNavigationTableViewDataSource source;
    // Goes through all row types, so that only type 9 gets the segmented item class and both
    // classes start with an empty text that is not null.
    for (quint64 type = 0; type <= 9; ++type) {
        const Item added = source.addNavigationItemWithTitle(QString::number(type), type, 0);
        const auto segmented = std::dynamic_pointer_cast<MZRSegmentedControlNavigationTableCellItem>(added);
        EXPECT_EQ(segmented != nullptr, type == 9) << type;
        EXPECT_FALSE(added->text().isNull()) << type;
        if (segmented) {
            EXPECT_EQ(segmented->selectedSegementIndex(), 0);
            EXPECT_TRUE(segmented->segmentTitles().isEmpty());
            // No block is set at first, so whoever reports a choice has to test for one before
            // calling it.
            EXPECT_FALSE(segmented->segmentedChangedBlock());
        }
    }
}

// A source reports one section even with nothing in it, and clearing has to bring it back to the
// same state as a new one.
TEST(NavigationItems, EmptySourceHasOneSectionWithoutRowsOrTitles)
{
    platform::ui::TableView table(QRectF(0, 0, 320, 480));
    MZRNavigationTableViewDataSource source;
    for (bool cleared : {false, true}) {
        if (cleared) {
            // Placed in section 2 so that a section count left over from before the clearing would
            // show.
            source.addNavigationItemWithTitle("A", 0, 2);
            source.setTitleForSection("Account", 0);
            source.setFooterTextForSection("Note", 0);
            source.clearNavigation();
        }
        EXPECT_FALSE(source.hasNavigationItems()) << cleared;
        EXPECT_EQ(source.numberOfSectionsInTableView(table), 1) << cleared;
        EXPECT_EQ(source.numberOfRowsInSection(table, 0), 0) << cleared;
        EXPECT_TRUE(source.navigationItemsInSection(0).isEmpty()) << cleared;
        EXPECT_TRUE(source.titleForHeaderInSection(table, 0).isNull()) << cleared;
        EXPECT_TRUE(source.titleForFooterInSection(table, 0).isNull()) << cleared;
        EXPECT_EQ(source.navigationItemForIndexPath(IndexPath::forRow(0, 0)), nullptr) << cleared;
    }
}

// New rows are numbered for each section by themselves, and the list keeps the order of adding
// instead of sorting by path.
TEST(NavigationItems, AddingKeepsRowsDenseAndRemovingClosesTheGapInItsSectionOnly)
{
    platform::ui::TableView table(QRectF(0, 0, 320, 480));
    MZRNavigationTableViewDataSource source;
    source.addNavigationItemWithTitle("a", 0, 0);
    source.addNavigationItemWithTitle("x", 1, 1);
    source.addNavigationItemWithTitle("b", 0, 0);
    // A row placed by hand beyond the others: the next one goes below it.
    source.addNavigationItem(MZRNavigationTableCellItem::navigationitemWithTitle("y", 5, IndexPath::forRow(4, 1)));
    source.addNavigationItemWithTitle("c", 0, 0);
    source.addNavigationItemWithTitle("z", 3, 1);
    // z gets row 5, one more than the highest row in its section. Counting the two items already
    // there would have given row 2, above y.
    EXPECT_EQ(titles(source.navigationItems()), QStringList({"a@0.0", "x@1.0", "b@0.1", "y@1.4", "c@0.2", "z@1.5"}));
    EXPECT_EQ(source.numberOfSectionsInTableView(table), 2);

    // Removes b from row 1, so c moves up from row 2 to row 1. The gap left by hand in section 1
    // is not touched.
    source.removeNavigationItemAtIndexPath(IndexPath::forRow(1, 0));
    EXPECT_EQ(titles(source.navigationItemsInSection(0)), QStringList({"a@0.0", "c@0.1"}));
    EXPECT_EQ(titles(source.navigationItemsInSection(1)), QStringList({"x@1.0", "y@1.4", "z@1.5"}));
    EXPECT_EQ(source.numberOfRowsInSection(table, 0), 2);
    // The number of rows is the number of items, three, although the highest row in this section
    // is 5.
    EXPECT_EQ(source.numberOfRowsInSection(table, 1), 3);

    // A path without an item removes nothing and moves nothing.
    source.removeNavigationItemAtIndexPath(IndexPath::forRow(2, 1));
    EXPECT_EQ(titles(source.navigationItemsInSection(1)), QStringList({"x@1.0", "y@1.4", "z@1.5"}));
}

// All lookups compare the item's own path or type, and a replacement is placed by the path it
// carries.
TEST(NavigationItems, LookupsByPathTypeAndReplacement)
{
    MZRNavigationTableViewDataSource source;
    source.addNavigationItemWithTitle("name", 1, 0);
    source.addNavigationItemWithTitle("password", 3, 0);
    source.addNavigationItemWithTitle("tenant A", 6, 1);
    source.addNavigationItemWithTitle("tenant B", 6, 1);

    const struct {
        IndexPath path;
        QString title; // empty: no item
    } paths[] = {
        {IndexPath::forRow(1, 0), "password"},
        {IndexPath::forRow(1, 1), "tenant B"},
        {IndexPath::forRow(2, 0), ""},
        {IndexPath::forRow(0, 2), ""},
    };
    for (const auto& c : paths) {
        const Item item = source.navigationItemForIndexPath(c.path);
        // A null QString equals an empty one, so a missing item matches the empty title in the
        // table.
        EXPECT_EQ(item ? item->title() : QString(), c.title) << c.path.section() << "." << c.path.row();
    }
    EXPECT_EQ(titles(source.navigationItemsWithType(6)), QStringList({"tenant A@1.0", "tenant B@1.1"}));
    EXPECT_TRUE(source.navigationItemsWithType(9).isEmpty());

    const auto replacement = MZRNavigationTableCellItem::navigationitemWithTitle("e-mail", 2, IndexPath::forRow(0, 0));
    source.updateTableItem(replacement);
    // Compares pointers: the new item itself takes the old one's place in the list, at the same
    // position.
    EXPECT_EQ(source.navigationItems().first(), replacement);
    // There is no item at row 5, so this one is dropped and not appended.
    source.updateTableItem(MZRNavigationTableCellItem::navigationitemWithTitle("lost", 2, IndexPath::forRow(5, 0)));
    EXPECT_EQ(titles(source.navigationItems()),
              QStringList({"e-mail@0.0", "password@0.1", "tenant A@1.0", "tenant B@1.1"}));
}

// Titles and footers are stored for each section separately and need no items in it.
TEST(NavigationItems, SectionTitlesAndFootersAreStoredAndANullTextRemovesThem)
{
    platform::ui::TableView table(QRectF(0, 0, 320, 480));
    MZRNavigationTableViewDataSource source;
    source.setTitleForSection("Login", 0);
    source.setFooterTextForSection("Forgotten?", 0);
    source.setFooterTextForSection("Version", 1);
    EXPECT_EQ(source.titleForHeaderInSection(table, 0), "Login");
    // Section 1 has a footer but no title, so one must not stand in for the other.
    EXPECT_TRUE(source.titleForHeaderInSection(table, 1).isNull());
    EXPECT_EQ(source.titleForFooterInSection(table, 1), "Version");

    source.setFooterTextForSection(QString(), 0);
    EXPECT_TRUE(source.titleForFooterInSection(table, 0).isNull());
    // The entry itself has to go from the map. A null text left under key 0 would pass the check
    // above but not this one.
    EXPECT_EQ(source.footerTexts().keys(), QList<qsizetype>({1}));
}

TEST(NavigationItems, ReuseIdentifiersCarryTheRowType)
{
    const RowFactory factory;
    const struct {
        quint64 type;
        const char* identifier;
    } cases[] = {
        {0, "MZRNavigationTableViewCell0"},
        {2, "MZRTextFieldNavigationTableViewCell2"},
        {4, "MZRNavigationTableViewCell4"},
        {9, "MZRSegmentedControlNavigationTableViewCell9"},
        {10, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(factory.resuseIdentifierForType(c.type), QString::fromLatin1(c.identifier)) << c.type;
}

// Follows an item through the data source and the table into its cell, then swaps two types to see
// which cells come back.
TEST(NavigationItems, TableRowsShowTheirItemsInCellsReusedWithinOneType)
{
    platform::ui::TableView table(QRectF(0, 0, 320, 600));
    const RowFactory factory;
    // The source is given the factory's address, so the factory is declared before it and outlives
    // it.
    MZRNavigationTableViewDataSource source(&factory);
    source.addNavigationItemWithTitle("e-mail", 2, 0);
    source.addNavigationItemWithTitle("password", 3, 0);
    source.addNavigationItemWithTitle("log in", 4, 1);
    source.addNavigationItemWithTitle("sort", 9, 2);
    table.setDataSource(&source);
    table.layoutIfNeeded();

    for (const Item& item : source.navigationItems()) {
        auto* row = dynamic_cast<ItemRow*>(table.cellForRowAtIndexPath(item->indexPath()));
        ASSERT_NE(row, nullptr) << item->title().toStdString();
        EXPECT_EQ(row->shown, item);
        EXPECT_EQ(row->reuseIdentifier(), factory.resuseIdentifierForType(item->type()));
    }
    // Exactly one cell for each of the types 2, 3, 4 and 9. Asking for the cells in the loop above
    // must not make further ones.
    EXPECT_EQ(factory.made, (std::map<quint64, int>{{2, 1}, {3, 1}, {4, 1}, {9, 1}}));

    // The pool serves each type its own cell again; swapping two types makes none.
    const auto swapped = MZRNavigationTableCellItem::navigationitemWithTitle("name", 3, IndexPath::forRow(0, 0));
    // Rows 0 and 1 trade types, from 2 and 3 to 3 and 2. The same number of each type is needed as
    // before, so the pool can serve them all.
    source.updateTableItem(swapped);
    source.updateTableItem(MZRNavigationTableCellItem::navigationitemWithTitle("mail", 2, IndexPath::forRow(1, 0)));
    // Makes the table ask the source again, so that the old cells can go back to the pool and be
    // handed out by identifier.
    table.reloadData();
    table.layoutIfNeeded();
    EXPECT_EQ(factory.made, (std::map<quint64, int>{{2, 1}, {3, 1}, {4, 1}, {9, 1}}));
    auto* first = table.cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    ASSERT_NE(first, nullptr);
    // Row 0 held a cell of type 2 before. It now has the one made for type 3, showing the new item
    // and not the password item it was first prepared with.
    EXPECT_EQ(first->reuseIdentifier(), "MZRTextFieldNavigationTableViewCell3");
    EXPECT_EQ(dynamic_cast<ItemRow*>(first)->shown, swapped);
}

#include "NavigationItemsTest.moc"
