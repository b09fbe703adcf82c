/*
 * Checks the data sources that feed tables and collections from a list, either flat, for one
 * section, or nested, with an inner list for each section. Lookups are tested both ways: from an
 * index path to its object, and from an object back to the first path that holds it. Lists of
 * single letters serve as data, so expected positions can be read off the strings. Tests that need
 * cells register the classes, give the source its data and identifiers, attach it and force a
 * layout before they ask for a cell.
 */
#include "MZRArrayCollectionViewDataSource.h"
#include "MZRArrayTableViewDataSource.h"
#include "MZRCollectionViewCell.h"
#include "MZRCollectionViewCellPosition.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRNestedArrayCollectionViewDataSource.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRShopArticle.h"
#include "MZRTableViewCell.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <gtest/gtest.h>

using platform::ui::IndexPath;

namespace {

// Remembers the last object it was given, so a test can tell which element a row shows. The view
// class comes first among the bases because moc expects the QObject base there; Q_OBJECT gives the
// class a meta-object with its own name.
class ObjectRow : public platform::ui::TableViewCell, public MZRTableViewCell {
    Q_OBJECT
public:
    void prepareWithObject(const QVariant& object) override { shown = object; }
    QVariant shown;
};

// Differs from its base in the class name only. A cast to ObjectRow succeeds for both, so a test
// can read the shown object without knowing which of the two it got.
class OtherObjectRow : public ObjectRow {
    Q_OBJECT
};

// Has no position interface, which the last test relies on.
class ObjectItem : public platform::ui::CollectionViewCell, public MZRCollectionViewCell {
    Q_OBJECT
public:
    void prepareWithObject(const QVariant& object) override { shown = object; }
    QVariant shown;
};

class NumberedItem : public ObjectItem, public MZRCollectionViewCellPosition {
    Q_OBJECT
public:
    quint64 collectionViewPosition() const override { return position; }
    void setCollectionViewPosition(quint64 newPosition) override { position = newPosition; }
    // Positions count from one, so 0 means that none was set.
    quint64 position = 0;
};

// Each letter becomes a QString of its own, so "abc" gives three elements that compare equal to
// plain string values.
QVariantList letters(const QString& text)
{
    QVariantList list;
    for (QChar letter : text)
        list.append(QString(letter));
    return list;
}

QVariantList sections(const QStringList& texts)
{
    QVariantList list;
    // The inner list is wrapped in a QVariant because appending a bare list to a QList adds its
    // elements one by one: {"ab", "c"} has to give two sections, not three letters.
    for (const QString& text : texts)
        list.append(QVariant(letters(text)));
    return list;
}

// Gives the text of the object in a row. With no cell there, or one of another class, it returns a
// marker such as "<no ObjectRow>", so the comparison fails with a readable message instead of a
// null access.
template <typename Row>
QString shownBy(platform::ui::TableView& table, const IndexPath& path)
{
    auto* row = dynamic_cast<Row*>(table.cellForRowAtIndexPath(path));
    return row ? row->shown.toString() : QStringLiteral("<no %1>").arg(mzr_defaultReuseIdentifier<Row>());
}

} // namespace

TEST(ArrayDataSources, DefaultReuseIdentifierIsTheClassNameOfTheSubclass)
{
    EXPECT_EQ(mzr_defaultReuseIdentifier<ObjectRow>(), "ObjectRow");
    // Fails if a subclass reports the name of the class it derives from, which would make both
    // share one identifier.
    EXPECT_EQ(mzr_defaultReuseIdentifier<OtherObjectRow>(), "OtherObjectRow");
}

// Before any data is set a flat source answers with zero rows, while a nested one has no sections
// at all. A lookup by path gives an invalid QVariant and a search gives an empty optional.
TEST(ArrayDataSources, UnsetListsAreEmptyAndAnswerNoObject)
{
    platform::ui::TableView table(QRectF(0, 0, 320, 480));
    platform::ui::CollectionView collection(QRectF(0, 0, 320, 480),
                                            std::make_shared<platform::ui::CollectionViewFlowLayout>());
    MZRArrayTableViewDataSource flatTable;
    MZRNestedArrayTableViewDataSource nestedTable;
    MZRArrayCollectionViewDataSource flatCollection;
    MZRNestedArrayCollectionViewDataSource nestedCollection;

    EXPECT_EQ(flatTable.numberOfRowsInSection(table, 0), 0);
    EXPECT_EQ(nestedTable.numberOfSectionsInTableView(table), 0);
    EXPECT_EQ(flatCollection.numberOfItemsInSection(collection, 0), 0);
    EXPECT_EQ(nestedCollection.numberOfSectionsInCollectionView(collection), 0);
    EXPECT_FALSE(flatCollection.objectForIndexPath(IndexPath::forItem(0, 0)).isValid());
    EXPECT_FALSE(flatCollection.indexPathForObject(QStringLiteral("a")).has_value());
    EXPECT_TRUE(nestedTable.cellReuseIdentifierForSections().isEmpty());
    EXPECT_TRUE(nestedTable.cellReuseIdentifier().isEmpty());
    // Only the last nine characters, exactly the length of ", 0 items", are compared; what comes
    // before them is left open.
    EXPECT_EQ(flatCollection.debugDescription().right(9), ", 0 items");
}

// The paths lie just past the ends: item 3 of three, item 1 in a section of one, and section 2 of
// two. The section has to be checked before the item, as a missing section has no inner list to
// look into.
TEST(ArrayDataSources, CollectionObjectsOutsideTheListAreNone)
{
    MZRArrayCollectionViewDataSource flat;
    flat.setDisplayData(letters("abc"));
    MZRNestedArrayCollectionViewDataSource nested;
    nested.setDisplayData(sections({"ab", "c"}));

    const struct {
        // A reference to the common base, so flat and nested sources go through the same call.
        const MZRCollectionViewDataSource& source;
        IndexPath path;
        QVariant expected;
    } cases[] = {
        {flat, IndexPath::forItem(2, 0), QStringLiteral("c")},
        {flat, IndexPath::forItem(3, 0), QVariant()},
        {nested, IndexPath::forItem(0, 1), QStringLiteral("c")},
        {nested, IndexPath::forItem(1, 1), QVariant()},
        {nested, IndexPath::forItem(0, 2), QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.source.objectForIndexPath(c.path), c.expected) << c.path.debugDescription().toStdString();
}

// In "abcb" the letter b stands at 1 and 3, and 1 is the answer. In the nested list b is found in
// section 1 at item 1, although section 2 has it at item 0: an earlier section wins over a lower
// item.
TEST(ArrayDataSources, IndexPathForObjectFindsTheFirstMatchAndTheEarliestSection)
{
    MZRArrayTableViewDataSource flatTable;
    flatTable.setDisplayData(letters("abcb"));
    MZRArrayCollectionViewDataSource flatCollection;
    flatCollection.setDisplayData(letters("abcb"));
    MZRNestedArrayTableViewDataSource nestedTable;
    nestedTable.setDisplayData(sections({"xy", "zbab", "b"}));
    MZRNestedArrayCollectionViewDataSource nestedCollection;
    nestedCollection.setDisplayData(sections({"xy", "zbab", "b"}));

    EXPECT_EQ(flatTable.indexPathForObject(QStringLiteral("b")), IndexPath::forRow(1, 0));
    EXPECT_EQ(flatCollection.indexPathForObject(QStringLiteral("b")), IndexPath::forItem(1, 0));
    EXPECT_EQ(nestedTable.indexPathForObject(QStringLiteral("b")), IndexPath::forRow(1, 1));
    EXPECT_EQ(nestedCollection.indexPathForObject(QStringLiteral("b")), IndexPath::forItem(1, 1));
    EXPECT_FALSE(flatTable.indexPathForObject(QStringLiteral("q")).has_value());
    EXPECT_FALSE(nestedCollection.indexPathForObject(QStringLiteral("q")).has_value());
}

TEST(ArrayDataSources, IndexPathForObjectFindsAnArticleByItsIdInAListLoadedAgain)
{
    // The list as the pager left it, and the same articles loaded again as new objects:
    // the second and third element are two objects of one article.
    const auto articleWithId = [](const QVariant& id) {
        // Each call creates a new object, so a match in this test can only come from the id and
        // never from the pointer.
        return QVariant::fromValue(MZRShopArticle::createWithArticleId(id, QString(), QString(), QString()));
    };
    const QVariantList reloaded{articleWithId(11), articleWithId(22), articleWithId(22), articleWithId(33)};
    // The first article forms section 0 and the rest section 1, so a flat index n from 1 up
    // becomes n - 1 in section 1: article 33 is at 3 in the flat list and at 2 in the nested one.
    const QVariantList reloadedSections{QVariantList{articleWithId(11)}, reloaded.mid(1)};

    MZRArrayTableViewDataSource flatTable;
    flatTable.setDisplayData(reloaded);
    MZRArrayCollectionViewDataSource flatCollection;
    flatCollection.setDisplayData(reloaded);
    MZRNestedArrayTableViewDataSource nestedTable;
    nestedTable.setDisplayData(reloadedSections);
    MZRNestedArrayCollectionViewDataSource nestedCollection;
    nestedCollection.setDisplayData(reloadedSections);

    struct Case {
        const char* name;
        QVariant object;
        // An empty optional means that the search must find nothing.
        std::optional<IndexPath> flatRow, flatItem, nestedRow, nestedItem;
    };
    // The article searched for is in no case one of the objects in the lists. An id held as the
    // double 33.0 has to equal the integer 33, and a null article pointer must match nothing
    // rather than be read through.
    const Case cases[] = {
        {"the first of two objects of one id", articleWithId(22), IndexPath::forRow(1, 0), IndexPath::forItem(1, 0),
         IndexPath::forRow(0, 1), IndexPath::forItem(0, 1)},
        {"an id given as a decimal number", articleWithId(33.0), IndexPath::forRow(3, 0), IndexPath::forItem(3, 0),
         IndexPath::forRow(2, 1), IndexPath::forItem(2, 1)},
        {"an article that is not in the list", articleWithId(44), std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"no article at all", QVariant::fromValue(std::shared_ptr<MZRShopArticle>()), std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flatTable.indexPathForObject(c.object), c.flatRow);
        EXPECT_EQ(flatCollection.indexPathForObject(c.object), c.flatItem);
        EXPECT_EQ(nestedTable.indexPathForObject(c.object), c.nestedRow);
        EXPECT_EQ(nestedCollection.indexPathForObject(c.object), c.nestedItem);
    }
}

TEST(ArrayDataSources, AddingDataAppendsAndAnEmptyAdditionLeavesTheList)
{
    MZRArrayCollectionViewDataSource source;
    // Tried on an unset list first: the empty addition must not leave an element behind.
    source.addDataToDisplayData({});
    EXPECT_TRUE(source.displayData().isEmpty());
    source.addDataToDisplayData(letters("ab"));
    source.addDataToDisplayData(letters("c"));
    EXPECT_EQ(source.displayData(), letters("abc"));
}

// An identifier set for one index path wins over the common one, here for row 2 alone; the other
// rows fall back. Both classes are registered, as the table is asked for either of them.
TEST(ArrayDataSources, TableRowsUseTheirOwnIdentifierOrTheCommonOne)
{
    platform::ui::TableView table(QRectF(0, 0, 320, 480));
    table.registerCellClass<ObjectRow>(mzr_defaultReuseIdentifier<ObjectRow>());
    table.registerCellClass<OtherObjectRow>(mzr_defaultReuseIdentifier<OtherObjectRow>());
    MZRArrayTableViewDataSource source;
    // Null as long as no identifier has been set.
    EXPECT_EQ(source.cellReuseIdentifierStorage(), nullptr);
    source.setDisplayData(letters("abcd"));
    source.setCellReuseIdentifier(mzr_defaultReuseIdentifier<ObjectRow>());
    source.setCellReuseIdentifier(mzr_defaultReuseIdentifier<OtherObjectRow>(), IndexPath::forRow(2, 0));
    table.setDataSource(&source);
    table.layoutIfNeeded();

    for (int row = 0; row < 4; ++row) {
        auto* cell = table.cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), row == 2 ? "OtherObjectRow" : "ObjectRow") << row;
        // Reads row 2 as well, since OtherObjectRow is an ObjectRow; the identifier changes the
        // class of the row, not the object it gets.
        EXPECT_EQ(shownBy<ObjectRow>(table, IndexPath::forRow(row, 0)), letters("abcd").at(row).toString());
    }
}

// Two identifiers serve four sections: section 0 takes the first, section 1 the second, and
// sections 2 and 3 repeat the second. Titles are not repeated, so sections 2 and 3 have none.
TEST(ArrayDataSources, NestedTableRepeatsTheLastSectionIdentifierAndTitlesOnlyNamedSections)
{
    platform::ui::TableView table(QRectF(0, 0, 320, 600));
    table.registerCellClass<ObjectRow>(mzr_defaultReuseIdentifier<ObjectRow>());
    table.registerCellClass<OtherObjectRow>(mzr_defaultReuseIdentifier<OtherObjectRow>());
    MZRNestedArrayTableViewDataSource source;
    source.setDisplayData(sections({"a", "b", "c", "de"}));
    source.setCellReuseIdentifierForSections({mzr_defaultReuseIdentifier<ObjectRow>(),
                                              mzr_defaultReuseIdentifier<OtherObjectRow>()});
    source.setTitlesForSections({"First", "Second"});
    table.setDataSource(&source);
    table.layoutIfNeeded();

    const struct {
        IndexPath path;
        QString identifier;
        QString object;
        QString title;
    } cases[] = {
        {IndexPath::forRow(0, 0), "ObjectRow", "a", "First"},
        {IndexPath::forRow(0, 1), "OtherObjectRow", "b", "Second"},
        {IndexPath::forRow(0, 2), "OtherObjectRow", "c", QString()},
        {IndexPath::forRow(1, 3), "OtherObjectRow", "e", QString()},
    };
    for (const auto& c : cases) {
        auto* cell = table.cellForRowAtIndexPath(c.path);
        ASSERT_NE(cell, nullptr) << c.path.debugDescription().toStdString();
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
        EXPECT_EQ(shownBy<ObjectRow>(table, c.path), c.object);
        EXPECT_EQ(source.titleForHeaderInSection(table, c.path.section()), c.title);
    }
    // Asked separately because QString treats a null and an empty string as equal, so the
    // comparison in the loop would also accept an empty title.
    EXPECT_TRUE(source.titleForHeaderInSection(table, 3).isNull());
}

// The common identifier has no place of its own beside the list: setting it creates or replaces
// the first entry and leaves the others, so {"One", "Two"} becomes {"Three", "Two"}.
TEST(ArrayDataSources, NestedTableCommonIdentifierIsTheFirstSectionIdentifier)
{
    MZRNestedArrayTableViewDataSource source;
    source.setCellReuseIdentifier("One");
    EXPECT_EQ(source.cellReuseIdentifierForSections(), QStringList{"One"});
    source.setCellReuseIdentifierForSections({"One", "Two"});
    source.setCellReuseIdentifier("Three");
    EXPECT_EQ(source.cellReuseIdentifierForSections(), (QStringList{"Three", "Two"}));
    EXPECT_EQ(source.cellReuseIdentifier(), "Three");
}

// The position is the item's index plus one within its own section, so "e", the second item of
// section 1, gets 2 and not 5. The cell receives it only when the source is told to show positions
// and the cell has the setter.
TEST(ArrayDataSources, CollectionCellsShowTheirOneBasedPositionOnlyWhenAskedAndAble)
{
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    // Items as wide as the view stand in one column; the five of them need 200 of its 480 points,
    // so all have a cell.
    layout->setItemSize(QSizeF(320, 40));
    platform::ui::CollectionView collection(QRectF(0, 0, 320, 480), layout);
    collection.registerCellClass<NumberedItem>(mzr_defaultReuseIdentifier<NumberedItem>());
    collection.registerCellClass<ObjectItem>(mzr_defaultReuseIdentifier<ObjectItem>());
    MZRNestedArrayCollectionViewDataSource source;
    source.setDisplayData(sections({"abc", "de"}));
    source.setCellReuseIdentifier(mzr_defaultReuseIdentifier<NumberedItem>());
    collection.setDataSource(&source);

    for (bool shows : {false, true}) {
        source.setShowsArticlePosition(shows);
        // Has the cells filled again, as they would otherwise keep what they got under the earlier
        // setting.
        collection.reloadData();
        collection.layoutIfNeeded();
        const struct {
            IndexPath path;
            QString object;
            quint64 position;
        } cases[] = {
            {IndexPath::forItem(0, 0), "a", 1},
            {IndexPath::forItem(2, 0), "c", 3},
            {IndexPath::forItem(1, 1), "e", 2},
        };
        for (const auto& c : cases) {
            auto* cell = dynamic_cast<NumberedItem*>(collection.cellForItemAtIndexPath(c.path));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->shown.toString(), c.object);
            EXPECT_EQ(cell->position, shows ? c.position : 0u) << c.path.debugDescription().toStdString();
            // A cell may be used again after the next reload; clearing it keeps an old position
            // from passing as a new one.
            cell->position = 0;
        }
    }

    // A cell without the position setter still fills itself.
    source.setCellReuseIdentifier(mzr_defaultReuseIdentifier<ObjectItem>());
    collection.reloadData();
    collection.layoutIfNeeded();
    auto* plain = dynamic_cast<ObjectItem*>(collection.cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->shown.toString(), "b");
    // Confirms that the cell really lacks the interface, without which the check above would not
    // have tested this case.
    EXPECT_EQ(dynamic_cast<MZRCollectionViewCellPosition*>(plain), nullptr);
}

#include "ArrayDataSourcesTest.moc"
