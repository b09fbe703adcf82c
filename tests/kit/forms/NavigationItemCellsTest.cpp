/*
 * Checks how each kind of form row looks and behaves, from the single cell up to the full table
 * screen, using real widgets and synthetic key presses and taps. The smaller tests make one cell,
 * hand it an item and read its labels, field or accessory; the item is shared with the cell, so
 * input has to show up in the item and item changes show after preparing the cell again. The table
 * tests let a data source place the items and the table make the cells, which adds reuse,
 * selection and section headers to the path. The last test fills one form with all row types and
 * measures it at three widths.
 */
#include "InstalledTheme.h"
#include "MZRBaseNavigationItemTableViewController.h"
#include "MZRMandantNavigationTableViewCell.h"
#include "MZRNavigationTableViewCellFactory.h"
#include "MZRNavigationTableViewDataSource.h"
#include "MZRNavigationTableViewHeaderView.h"
#include "MZRSegmentedControlNavigationTableViewCell.h"
#include "MZRTextFieldNavigationTableViewCell.h"
#include "MZRTitleTextNavigationTableViewCell.h"

#include "GVKTheming.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/DisclosureIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TableViewHeaderFooterView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::TextField;
using Item = MZRNavigationTableViewDataSource::Item;

namespace {

// Members are constructed in the order declared and destroyed in reverse, so the temporary home
// exists before the theme is installed and is still there when the theme goes. Keep the home
// first.
class NavigationItemCells : public ::testing::Test {
protected:
    testsupport::TemporaryHome home;
    InstalledTheme theme;
};

// Every item gets row 0 of section 0. That is enough for cells prepared on their own; tests with a
// table let the data source assign the paths instead.
std::shared_ptr<MZRNavigationTableCellItem> itemOfType(quint64 type, const QString& title = QStringLiteral("Title"))
{
    return MZRNavigationTableCellItem::navigationitemWithTitle(title, type, IndexPath::forRow(0, 0));
}

// A cell made for the type and prepared with the item, as the data source does it.
template <typename Cell = MZRNavigationTableViewCell>
std::unique_ptr<Cell> preparedCell(const std::shared_ptr<MZRNavigationTableCellItem>& item)
{
    // The result is null both when the type has no cell and when the cell is not of the class
    // asked for, so a test that names a subclass checks its class by asserting that the pointer is
    // set.
    std::unique_ptr<Cell> cell(dynamic_cast<Cell*>(MZRNavigationTableViewCell::navigationTableViewCellWithType(item->type())));
    if (cell) {
        // The size has to be set before the layout below. The width of 320 is also what later
        // checks reckon with, such as a centre at 160 or a right edge at 320 - 15.
        cell->setFrame(QRectF(0, 0, 320, 44));
        // The variant must hold exactly the base item pointer. A QVariant made straight from a
        // pointer to a derived item would store another type, which is why segmented items are
        // wrapped in Item(...) as well.
        cell->prepareWithObject(QVariant::fromValue(Item(item)));
        cell->layoutIfNeeded();
    }
    return cell;
}

// Finds the Qt line edit inside the text field, so that tests can send real key events and read
// what is actually drawn, not only the wrapper's properties.
QLineEdit* lineEditOf(MZRTextFieldNavigationTableViewCell& cell) { return cell.textInputLabel()->findChild<QLineEdit*>(); }

// One key pressed and released, as a keyboard would send it.
void pressKey(QLineEdit* edit, int key, const QString& text = QString())
{
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effect can be read as soon as this function returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(edit, &release);
}

// findChildren searches all levels and does not ask whether a view is visible, so a hidden arrow
// left behind in a cell would be counted too.
qsizetype arrowCount(const TableViewCell& cell)
{
    return cell.findChildren<platform::ui::DisclosureIndicatorView*>().size();
}

} // namespace

// Types 1 to 3 share a class, as do 0 and 4, and 6 to 8. The number at the end of the identifier
// is what keeps a recycled password cell from being handed to an e-mail row.
TEST_F(NavigationItemCells, EachRowTypeGetsItsCellClassWithTheTypeInTheReuseIdentifier)
{
    const struct {
        quint64 type;
        const char* className;
    } cases[] = {
        {0, "MZRNavigationTableViewCell"},
        {1, "MZRTextFieldNavigationTableViewCell"},
        {2, "MZRTextFieldNavigationTableViewCell"},
        {3, "MZRTextFieldNavigationTableViewCell"},
        {4, "MZRNavigationTableViewCell"},
        {5, "MZRTitleTextNavigationTableViewCell"},
        {6, "MZRMandantNavigationTableViewCell"},
        {7, "MZRMandantNavigationTableViewCell"},
        {8, "MZRMandantNavigationTableViewCell"},
        {9, "MZRSegmentedControlNavigationTableViewCell"},
    };
    for (const auto& c : cases) {
        // For type 5 this gives MZRTitleTextNavigationTableViewCell5.
        const QString identifier = QString::fromLatin1(c.className) + QString::number(c.type);
        EXPECT_EQ(MZRNavigationTableViewCell::resuseIdentifierForType(c.type), identifier);
        std::unique_ptr<TableViewCell> cell(MZRNavigationTableViewCell::navigationTableViewCellWithType(c.type));
        ASSERT_NE(cell, nullptr) << c.type;
        // The class name comes from Qt's meta object. A cell class without Q_OBJECT would report
        // the name of its nearest base that has it, and fail here.
        EXPECT_STREQ(cell->metaObject()->className(), c.className) << c.type;
        EXPECT_EQ(cell->reuseIdentifier(), identifier);
    }
    // 10 is the first number past the last row type: it gives an empty identifier and no cell, not
    // a fallback to the plain one.
    EXPECT_TRUE(MZRNavigationTableViewCell::resuseIdentifierForType(10).isEmpty());
    EXPECT_EQ(MZRNavigationTableViewCell::navigationTableViewCellWithType(10), nullptr);

    // A data source made without a factory makes these cells.
    MZRNavigationTableViewDataSource source;
    // Compares addresses: the source has to use the very factory object that the cell class hands
    // out, not an equal one.
    EXPECT_EQ(source.cellFactory(), &MZRNavigationTableViewCell::cellFactory());
}

// Types 4 and 0 share one cell class, so the differences in alignment, font and arrow come from
// the type of the item alone.
TEST_F(NavigationItemCells, ActionRowsAreCentredAndNavigationRowsLeadOnWithTheArrow)
{
    const auto action = preparedCell(itemOfType(4, QStringLiteral("Log in")));
    EXPECT_EQ(action->textLabel()->text(), QStringLiteral("Log in"));
    EXPECT_EQ(action->textLabel()->textAlignment(), Label::TextAlignment::Center);
    EXPECT_EQ(fontClass(*action->textLabel()), QStringLiteral("FB3"));
    EXPECT_EQ(arrowCount(*action), 0);
    // Centred on the row, not right of the indentation.
    const QRectF title = action->textLabel()->frame();
    // Half of the row width of 320. A title that was centred only in the space after a left inset
    // would have its middle further right.
    EXPECT_DOUBLE_EQ(title.center().x(), 160);

    const auto navigation = preparedCell(itemOfType(0, QStringLiteral("My orders")));
    EXPECT_EQ(navigation->cellAccessory(), 1u);
    EXPECT_EQ(arrowCount(*navigation), 1);
    EXPECT_EQ(fontClass(*navigation->textLabel()), QStringLiteral("FTabEm"));
    EXPECT_NE(navigation->textLabel()->textAlignment(), Label::TextAlignment::Center);
    // The title has to end where the arrow begins at the latest, so a long title cannot run under
    // it.
    EXPECT_LE(navigation->textLabel()->frame().right(), navigation->accessoryView()->frame().left());

    // Rows never stay drawn as selected, and they are white whatever the table says.
    navigation->setBackgroundColor(platform::ui::Color::clearColor());
    navigation->setSelected(true);
    // The cell was already laid out when it was prepared, so it has to be marked again or
    // layoutIfNeeded would have nothing to do. Selection and colour are both read after this
    // second pass.
    navigation->setNeedsLayout();
    navigation->layoutIfNeeded();
    EXPECT_FALSE(navigation->isSelected());
    EXPECT_EQ(navigation->backgroundColor(), platform::ui::Color::whiteColor());

    // Anything but an item is the base cell's business.
    navigation->prepareWithObject(QVariantList{QStringLiteral("T"), QStringLiteral("D")});
    EXPECT_EQ(navigation->textLabel()->text(), QStringLiteral("T"));
}

// Covers one cell of each subclass that shows a title beside something else: a value, an input
// field or an image.
TEST_F(NavigationItemCells, SubclassesShowTheTitleInTheirTitleLabel)
{
    auto value = itemOfType(5, QStringLiteral("Customer number"));
    value->setText(QStringLiteral("4711"));
    const auto titleText = preparedCell<MZRTitleTextNavigationTableViewCell>(value);
    ASSERT_NE(titleText, nullptr);
    // Both accessors must return the same label object. Code that writes through textLabel then
    // reaches the visible title, and no second label can lie beneath it with an old text.
    EXPECT_EQ(titleText->titleLabel(), titleText->textLabel());
    EXPECT_EQ(titleText->titleLabel()->text(), QStringLiteral("Customer number"));
    EXPECT_EQ(titleText->textValueLabel()->text(), QStringLiteral("4711"));
    EXPECT_LE(titleText->titleLabel()->frame().right(), titleText->textValueLabel()->frame().left());
    // The value has to end at 305 or before, which leaves at least 15 free at the right edge of
    // the row.
    EXPECT_LE(titleText->textValueLabel()->frame().right(), 320 - 15);

    const auto field = preparedCell<MZRTextFieldNavigationTableViewCell>(itemOfType(1, QStringLiteral("Name")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->titleLabel(), field->textLabel());
    EXPECT_EQ(field->titleLabel()->text(), QStringLiteral("Name"));

    const auto tenant = preparedCell<MZRMandantNavigationTableViewCell>(itemOfType(8, QStringLiteral("Shop")));
    ASSERT_NE(tenant, nullptr);
    EXPECT_EQ(tenant->titleLabel(), tenant->textLabel());
    EXPECT_EQ(tenant->titleLabel()->text(), QStringLiteral("Shop"));
}

// The three input types share a class, so these settings have to follow from the type when the
// cell is prepared.
TEST_F(NavigationItemCells, PasswordRowsHideTheirInputAndEmailRowsOpenTheEmailKeyboard)
{
    const struct {
        quint64 type;
        bool secure;
        TextField::KeyboardType keyboard;
    } cases[] = {
        {1, false, TextField::KeyboardType::Default},
        {2, false, TextField::KeyboardType::EmailAddress},
        {3, true, TextField::KeyboardType::Default},
    };
    for (const auto& c : cases) {
        auto item = itemOfType(c.type);
        // Set before the cell is made, because preparing is the moment when the cell takes over
        // what the item holds.
        item->setPlaceholder(QStringLiteral("required"));
        const auto cell = preparedCell<MZRTextFieldNavigationTableViewCell>(item);
        ASSERT_NE(cell, nullptr) << c.type;
        EXPECT_EQ(cell->secureTextField(), c.secure) << c.type;
        EXPECT_EQ(cell->textInputLabel()->isSecureTextEntry(), c.secure) << c.type;
        // The property above could be right while the widget still shows plain text, so the echo
        // mode of the line edit itself is checked as well.
        EXPECT_EQ(lineEditOf(*cell)->echoMode() == QLineEdit::Password, c.secure) << c.type;
        EXPECT_EQ(cell->textInputLabel()->keyboardType(), c.keyboard) << c.type;
        EXPECT_EQ(cell->textInputLabel()->placeholder(), QStringLiteral("required")) << c.type;
    }
}

// Input flows from the field into the item it shows at each key, with no need to end the editing
// first. In the other direction, null and empty texts differ: null leaves the field alone and
// empty clears it.
TEST_F(NavigationItemCells, TypingChangesTheItemWithEachKeystrokeAndANullTextKeepsTheField)
{
    const auto item = itemOfType(3, QStringLiteral("Password"));
    const auto cell = preparedCell<MZRTextFieldNavigationTableViewCell>(item);
    QLineEdit* edit = lineEditOf(*cell);
    QStringList seen;
    for (const QChar c : QStringLiteral("ab1")) {
        // Qt's key codes for letters are those of the capitals, so 'a' is sent as key 65 with the
        // text "a". Digits are unchanged by toUpper.
        pressKey(edit, c.toUpper().unicode(), QString(c));
        seen << item->text();
    }
    pressKey(edit, Qt::Key_Backspace);
    seen << item->text();
    // One snapshot for each of the four keys: three letters or digits added, then the backspace
    // takes the "1" away again.
    EXPECT_EQ(seen, QStringList({"a", "ab", "ab1", "ab"}));

    // The field keeps what it shows when the item has no text at all.
    const auto blank = itemOfType(3);
    // Items made by the factory function start with an empty text that is not null, so the null
    // has to be set explicitly.
    blank->setText(QString());
    cell->prepareWithObject(QVariant::fromValue(Item(blank)));
    EXPECT_EQ(cell->textInputLabel()->text(), QStringLiteral("ab"));
    // The field still shows "ab" from the item before, so the new key makes "abc", and the whole
    // of it goes to the item now shown.
    pressKey(edit, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(blank->text(), QStringLiteral("abc"));
    EXPECT_EQ(item->text(), QStringLiteral("ab")) << "the item shown before is let go";

    // An empty text is a text: it clears the field.
    cell->prepareWithObject(QVariant::fromValue(Item(itemOfType(3))));
    // Here the item has the empty text it was made with, which differs from the null case above
    // only in isNull().
    EXPECT_TRUE(cell->textInputLabel()->text().isEmpty());
}

// The clipboard must never receive the password, by copying or by cutting, and clearing the item
// must be able to empty the field afterwards.
TEST_F(NavigationItemCells, APasswordCannotBeCopiedAndItsItemCanBeCleared)
{
    const auto item = itemOfType(3, QStringLiteral("Password"));
    const auto cell = preparedCell<MZRTextFieldNavigationTableViewCell>(item);
    QLineEdit* edit = lineEditOf(*cell);
    for (const QChar c : QStringLiteral("secret"))
        pressKey(edit, c.toUpper().unicode(), QString(c));
    ASSERT_EQ(item->text(), QStringLiteral("secret"));

    // A known text goes in first, so that a copy that does nothing can be told from one that
    // replaces or empties the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Without a selection a copy would do nothing in a plain field either, and the check would
    // prove nothing.
    edit->selectAll();
    edit->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_NE(edit->displayText(), QStringLiteral("secret"));

    item->clearText();
    EXPECT_TRUE(item->text().isEmpty());
    // A null text would make the cell keep what it shows, so the old password would stay in the
    // field after the next prepare.
    EXPECT_FALSE(item->text().isNull()) << "a cleared item still clears the field it is shown in";
    cell->prepareWithObject(QVariant::fromValue(Item(item)));
    EXPECT_TRUE(cell->textInputLabel()->text().isEmpty());

    // Gives the cleared field something to select, so that the cut has a text to work on.
    pressKey(edit, Qt::Key_X, QStringLiteral("x"));
    edit->selectAll();
    edit->cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    // Deliberately leaves open whether the cut removes the text. Whatever the field holds
    // afterwards, the item has to hold the same.
    EXPECT_EQ(item->text(), cell->textInputLabel()->text());
}

// For an input row, selection only means that its field gains or loses the focus. The cell itself
// never reports being selected, so code that wants to know has to ask the field.
TEST_F(NavigationItemCells, SelectingAnInputRowEditsItsFieldAndDeselectingEndsIt)
{
    const auto cell = preparedCell<MZRTextFieldNavigationTableViewCell>(itemOfType(2));
    cell->setSelected(true);
    EXPECT_TRUE(cell->textInputLabel()->isFirstResponder());
    EXPECT_FALSE(cell->isSelected());
    cell->setSelected(false);
    EXPECT_FALSE(cell->textInputLabel()->isFirstResponder());
}

// Accessory 0 is none, 1 the arrow and 2 the tick. Type 6 can be ticked, type 7 keeps its arrow
// and type 8 shows nothing; only type 6 writes the choice into its item.
TEST_F(NavigationItemCells, TenantRowsTickOnlyAsTheirTypeAllows)
{
    auto ticked = itemOfType(6, QStringLiteral("Tenant A"));
    // Only the size and identity of the image matter here. Its pixels are not filled and nothing
    // reads them.
    ticked->setImage(platform::ui::Image(QImage(40, 20, QImage::Format_ARGB32)));
    const auto six = preparedCell<MZRMandantNavigationTableViewCell>(ticked);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->cellAccessory(), 0u);
    EXPECT_EQ(six->mandantImageView()->image(), ticked->image());
    EXPECT_LE(six->mandantImageView()->frame().right(), six->titleLabel()->frame().left());

    // A selection is turned into a tick on the cell and a flag on the item, while the cell's own
    // selected state stays off. The item's flag is what survives when the cell is reused.
    six->setSelected(true);
    EXPECT_EQ(six->accessoryType(), TableViewCell::AccessoryType::Checkmark);
    EXPECT_TRUE(ticked->selected());
    EXPECT_FALSE(six->isSelected());
    six->setSelected(false);
    EXPECT_EQ(six->accessoryType(), TableViewCell::AccessoryType::None);
    EXPECT_FALSE(ticked->selected());

    // An item ticked before shows its tick at once.
    auto before = itemOfType(6);
    // The flag is set before the cell exists, so the tick can only come from preparing the cell,
    // not from a selection.
    before->setSelected(true);
    EXPECT_EQ(preparedCell<MZRMandantNavigationTableViewCell>(before)->cellAccessory(), 2u);

    // Selecting a row that cannot be selected must leave both the cell and the item unchanged.
    const auto eight = preparedCell<MZRMandantNavigationTableViewCell>(itemOfType(8));
    eight->setSelected(true);
    EXPECT_FALSE(eight->selectable());
    EXPECT_EQ(eight->cellAccessory(), 0u);
    EXPECT_FALSE(eight->navigationTableCellItem()->selected());

    // The arrow has to survive the selection: one arrow before and after, no tick, and the item
    // not marked.
    const auto seven = preparedCell<MZRMandantNavigationTableViewCell>(itemOfType(7));
    seven->setSelected(true);
    EXPECT_EQ(seven->cellAccessory(), 1u);
    EXPECT_EQ(arrowCount(*seven), 1);
    EXPECT_FALSE(seven->navigationTableCellItem()->selected());
}

// The item holds the tick, and table and cells have to agree with it through reloads and taps.
TEST_F(NavigationItemCells, ATickedTenantKeepsItsTickInATableAndATapMovesIt)
{
    TableView table(QRectF(0, 0, 320, 400), TableView::Style::Grouped);
    MZRNavigationTableViewDataSource source;
    const Item first = source.addNavigationItemWithTitle(QStringLiteral("A"), 6, 0);
    const Item second = source.addNavigationItemWithTitle(QStringLiteral("B"), 6, 0);
    // Marked on the item before the table has a data source, so the table has to learn of the
    // selection from the items.
    second->setSelected(true);
    table.setDataSource(&source);
    const auto ticks = [&] {
        QList<bool> shown;
        for (const Item& item : {first, second}) {
            auto* cell = dynamic_cast<MZRMandantNavigationTableViewCell*>(table.cellForRowAtIndexPath(item->indexPath()));
            // True only if the row has a tenant cell, that cell shows the tick and the item is
            // marked, so a tick that only one side knows of does not count.
            shown << (cell && cell->cellAccessory() == MZRBaseTableViewCell::Checkmark && item->selected());
        }
        return shown;
    };
    // The first pass builds the cells, the second reloads a table that already has some, where a
    // tick could be lost or land on the other row.
    for (int pass = 0; pass < 2; ++pass) {
        table.reloadData();
        table.layoutIfNeeded();
        EXPECT_EQ(ticks(), QList<bool>({false, true})) << "pass " << pass;
    }

    // The row rectangle is in the table's coordinates, which is what a tap on the table needs.
    // Ticking the first row has to untick the second.
    testsupport::tap(&table, table.rectForRowAtIndexPath(first->indexPath()).center());
    EXPECT_EQ(ticks(), QList<bool>({true, false}));
    // If the tap had changed only the cells and not the items, this reload would bring the old
    // tick back.
    table.reloadData();
    table.layoutIfNeeded();
    EXPECT_EQ(ticks(), QList<bool>({true, false}));
}

// The cell is first given a plain item, then one with two segments, then one with three, so
// leftovers from an earlier item would show.
TEST_F(NavigationItemCells, ASegmentedRowIsRebuiltForItsItemAndReportsEachChoiceOnce)
{
    const auto cell = preparedCell<MZRSegmentedControlNavigationTableViewCell>(itemOfType(9));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->segmentedNavigationItem(), nullptr) << "a plain item has no segments to show";

    // Two other titles and a different count, so the later check for three segments fails if the
    // control is added to instead of rebuilt.
    auto previous = MZRSegmentedControlNavigationTableCellItem::navigationitemWithTitle("", 9, IndexPath::forRow(0, 0));
    previous->setSegmentTitles({QStringLiteral("x"), QStringLiteral("y")});
    cell->prepareWithObject(QVariant::fromValue(Item(previous)));

    auto item = MZRSegmentedControlNavigationTableCellItem::navigationitemWithTitle("", 9, IndexPath::forRow(0, 0));
    item->setSegmentTitles({QStringLiteral("Date"), QStringLiteral("Price"), QStringLiteral("Title")});
    // Differs from the initial 0, so the control has to take the choice from the item.
    item->setSelectedSegementIndex(2);
    QList<qint64> calls;
    item->setSegmentedChangedBlock([&](qint64 index) { calls << index; });
    // Restoring the stored choice must not count as a choice by the user; the block may run only
    // after a tap.
    cell->prepareWithObject(QVariant::fromValue(Item(item)));
    cell->layoutIfNeeded();

    platform::ui::SegmentedControl* control = cell->segmentedControl();
    ASSERT_EQ(control->numberOfSegments(), 3);
    EXPECT_EQ(control->titleForSegmentAtIndex(0), QStringLiteral("Date"));
    EXPECT_EQ(control->titleForSegmentAtIndex(2), QStringLiteral("Title"));
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_TRUE(calls.isEmpty());

    const QRectF bounds = control->bounds();
    // With three segments of equal width, a sixth of the width is the middle of the first segment
    // and a half is the middle of the second.
    testsupport::tap(control, QPointF(bounds.width() / 6, bounds.height() / 2));
    EXPECT_EQ(calls, QList<qint64>({0}));
    EXPECT_EQ(item->selectedSegementIndex(), 0);
    EXPECT_EQ(previous->selectedSegementIndex(), 0) << "untouched";
    testsupport::tap(control, QPointF(bounds.width() / 2, bounds.height() / 2));
    // One entry for each tap, so a handler connected again at each prepare would show here as a
    // repeated index.
    EXPECT_EQ(calls, QList<qint64>({0, 1}));

    // Only the control takes touches, and the row never lights up.
    const QRectF frame = control->frame();
    EXPECT_TRUE(cell->pointInside(frame.center()));
    EXPECT_FALSE(cell->pointInside(QPointF(frame.left() - 5, frame.center().y())));
    // One unit below the top edge of the cell lies above the control, so being in the right column
    // is not enough either.
    EXPECT_FALSE(cell->pointInside(QPointF(frame.center().x(), 1)));
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->isHighlighted());
}

// Follows the screen from construction to a filled table. The data source exists only once the
// table view has been asked for, so anything that adds items must call tableView() first.
TEST_F(NavigationItemCells, TheTableScreenIsGroupedWithItsOwnDataSourceHeadersAndFooters)
{
    // Asks for the plain style on purpose: the screen has to override it.
    MZRBaseNavigationItemTableViewController screen(TableView::Style::Plain);
    EXPECT_EQ(screen.style(), TableView::Style::Grouped);
    EXPECT_EQ(screen.navigationDataSource(), nullptr);
    TableView* table = screen.tableView();
    EXPECT_EQ(table->style(), TableView::Style::Grouped);
    ASSERT_NE(screen.navigationDataSource(), nullptr);
    EXPECT_EQ(table->dataSource(), screen.navigationDataSource());
    EXPECT_EQ(backgroundColorName(*screen.view()), QStringLiteral("CBg2"));

    MZRNavigationTableViewDataSource& source = *screen.navigationDataSource();
    source.addNavigationItemWithTitle(QStringLiteral("E-mail"), 2, 0);
    source.addNavigationItemWithTitle(QStringLiteral("Log in"), 4, 1);
    source.setTitleForSection(QStringLiteral("Account"), 0);
    source.setFooterTextForSection(QStringLiteral("Your data stays with us."), 1);

    // The caller owns the returned header, hence the unique_ptr. Both headers for section 0 are
    // alive together, so different addresses prove that each call makes a new one.
    std::unique_ptr<platform::ui::View> first(screen.viewForHeaderInSection(*table, 0));
    std::unique_ptr<platform::ui::View> again(screen.viewForHeaderInSection(*table, 0));
    std::unique_ptr<platform::ui::View> untitled(screen.viewForHeaderInSection(*table, 1));
    EXPECT_NE(first, again);
    const auto headerText = [](const std::unique_ptr<platform::ui::View>& view) {
        auto* header = qobject_cast<MZRNavigationTableViewHeaderView*>(view.get());
        // A text no header would carry, so that a missing header is told apart from one whose
        // title is empty.
        return header ? header->textLabel()->text() : QStringLiteral("no header");
    };
    EXPECT_EQ(headerText(first), QStringLiteral("Account"));
    // A section without a title still gets a header view, with nothing written in it.
    EXPECT_EQ(headerText(untitled), QStringLiteral(""));

    // The table needs a size before it can lay out rows and footers, and the reload picks up the
    // items added since it was created.
    table->setFrame(QRectF(0, 0, 320, 480));
    table->reloadData();
    table->layoutIfNeeded();
    // The footer belongs to the whole section, so row 0 of the path serves only to name section 1.
    auto* footer = qobject_cast<platform::ui::TableViewHeaderFooterView*>(
        table->supplementaryViewForElementKind(platform::ui::CollectionView::elementKindSectionFooter,
                                               IndexPath::forRow(0, 1)));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->textLabel()->text(), QStringLiteral("Your data stays with us."));
    EXPECT_EQ(fontClass(*footer->textLabel()), QStringLiteral("FSecF"));
    EXPECT_NE(dynamic_cast<MZRTextFieldNavigationTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))),
              nullptr);
}

// Touches beside the control are turned away by the cell, and the table must then not treat them
// as a tap on the row, which would take the selection from the tenant in the other section.
TEST_F(NavigationItemCells, ATapBesideASegmentedControlSelectsNoRowAndLeavesTheTickWhereItIs)
{
    MZRBaseNavigationItemTableViewController screen;
    TableView* table = screen.tableView();
    MZRNavigationTableViewDataSource& source = *screen.navigationDataSource();
    const Item tenant = source.addNavigationItemWithTitle(QStringLiteral("Bookshop"), 6, 0);
    tenant->setSelected(true);
    // Adding returns the base item pointer. Type 9 makes a segmented item, so the cast succeeds
    // and gives access to the segment titles.
    auto sort = std::dynamic_pointer_cast<MZRSegmentedControlNavigationTableCellItem>(
        source.addNavigationItemWithTitle(QString(), 9, 1));
    sort->setSegmentTitles({QStringLiteral("Date"), QStringLiteral("Price")});
    table->setFrame(QRectF(0, 0, 320, 480));
    table->reloadData();
    table->layoutIfNeeded();

    auto* cell = dynamic_cast<MZRSegmentedControlNavigationTableViewCell*>(table->cellForRowAtIndexPath(sort->indexPath()));
    ASSERT_NE(cell, nullptr);
    const QRectF row = table->rectForRowAtIndexPath(sort->indexPath());
    // Three units in from the left edge at half height: inside the row, but left of the control.
    const QPointF beside(row.left() + 3, row.center().y());
    // Makes sure that the point really misses the control, since otherwise the tap below would
    // test something else. The point is converted because the cell expects its own coordinates.
    ASSERT_FALSE(cell->pointInside(cell->convertPointFromView(beside, table)));
    testsupport::tap(table, beside);
    // The ticked tenant counts as a selected row of the table. The list must hold it alone: the
    // tap neither adds the sorting row nor clears the tenant.
    EXPECT_EQ(table->indexPathsForSelectedRows(), QList<IndexPath>({tenant->indexPath()}));
    EXPECT_TRUE(tenant->selected());
}

namespace {

// A form with one row of each type, as a settings screen would fill it.
void fillSampleForm(MZRNavigationTableViewDataSource& source)
{
    const platform::ui::Image logo = platform::ui::Image::imageNamed(QStringLiteral("branding_logo"));
    source.setTitleForSection(QStringLiteral("Account"), 0);
    // The item returned is the one the source keeps, so setting the placeholder afterwards still
    // reaches the row.
    source.addNavigationItemWithTitle(QStringLiteral("Name"), 1, 0)->setPlaceholder(QStringLiteral("First and last name"));
    source.addNavigationItemWithTitle(QStringLiteral("E-mail"), 2, 0)->setPlaceholder(QStringLiteral("name@example.com"));
    source.addNavigationItemWithTitle(QStringLiteral("Password"), 3, 0)->setText(QStringLiteral("secret"));
    source.addNavigationItemWithTitle(QStringLiteral("Log in"), 4, 0);
    source.setFooterTextForSection(QStringLiteral("The password stays in this device's keychain and is sent only "
                                                  "to sign in."),
                                   0);
    source.setTitleForSection(QStringLiteral("Settings"), 1);
    source.addNavigationItemWithTitle(QStringLiteral("My orders"), 0, 1);
    source.addNavigationItemWithTitle(QStringLiteral("Customer number"), 5, 1)->setText(QStringLiteral("4711 0815"));
    auto sort = std::dynamic_pointer_cast<MZRSegmentedControlNavigationTableCellItem>(
        source.addNavigationItemWithTitle(QStringLiteral("Sort by"), 9, 1));
    sort->setSegmentTitles({QStringLiteral("Date"), QStringLiteral("Price"), QStringLiteral("Title")});
    // Chooses "Price", the middle one, so the picture shows a choice that differs from the initial
    // one.
    sort->setSelectedSegementIndex(1);
    source.setTitleForSection(QStringLiteral("Shop"), 2);
    // The names count from one: type 6 becomes "Bookshop 1" and type 8 "Bookshop 3". Only type 6
    // is ticked, being the one that can show a tick.
    for (quint64 type : {6, 7, 8}) {
        const Item tenant = source.addNavigationItemWithTitle(QStringLiteral("Bookshop %1").arg(type - 5), type, 2);
        tenant->setImage(logo);
        tenant->setSelected(type == 6);
    }
}

} // namespace

// Ten rows in three sections, one for each type, are measured by their frames and saved as a
// picture for each size.
TEST_F(NavigationItemCells, AFormWithEveryRowTypeLaysOutWithoutOverlapsAtPhoneAndTabletWidths)
{
    const struct {
        const char* name;
        platform::Device::Idiom idiom;
        double width;
    } sizes[] = {
        {"phone-320", platform::Device::Idiom::Phone, 320},
        {"phone-375", platform::Device::Idiom::Phone, 375},
        {"tablet-768", platform::Device::Idiom::Pad, 768},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        // The idiom is a global setting, so it is set before the screen and its cells are made and
        // put back to Phone after the loop for the tests that follow.
        platform::Device::setIdiom(size.idiom);
        MZRBaseNavigationItemTableViewController screen;
        TableView* table = screen.tableView();
        fillSampleForm(*screen.navigationDataSource());
        table->setFrame(QRectF(0, 0, size.width, 720));
        table->reloadData();
        table->layoutIfNeeded();

        QList<double> fieldX;
        for (const Item& item : screen.navigationDataSource()->navigationItems()) {
            auto* cell = table->cellForRowAtIndexPath(item->indexPath());
            // Each of the ten rows must have a cell to measure, so a missing one ends the test
            // instead of being passed over.
            ASSERT_NE(cell, nullptr) << item->title().toStdString();
            // Every label, field and control lies inside the row, left of any accessory.
            const double right = cell->accessoryView() ? cell->accessoryView()->frame().left() : size.width;
            // Direct children only, because their frames are relative to the content view. Frames
            // deeper down refer to other parents and could not be compared with the same edges.
            for (const platform::ui::View* part : cell->contentView()->findChildren<platform::ui::View*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                // A cell may hold parts that its type does not use; if hidden or without a size
                // they take up no room and have no position worth checking.
                if (part->isHidden() || part->frame().isEmpty())
                    continue;
                EXPECT_GE(part->frame().left(), 0) << item->title().toStdString();
                EXPECT_LE(part->frame().right(), right) << item->title().toStdString();
            }
            if (auto* input = dynamic_cast<MZRTextFieldNavigationTableViewCell*>(cell)) {
                EXPECT_LE(input->titleLabel()->frame().right(), input->textInputLabel()->frame().left());
                // Collected from the name, e-mail and password rows, whose titles differ in
                // length.
                fieldX << input->textInputLabel()->frame().x();
            }
        }
        // The fields of a form line up.
        ASSERT_EQ(fieldX.size(), 3);
        // The positions are compared exactly, so the fields must start at the same x whatever the
        // length of the title before them.
        EXPECT_EQ(fieldX.count(fieldX.first()), 3);

        EXPECT_TRUE(testsupport::screenshot(
            table, testsupport::screenshotPath(QStringLiteral("mzr-kit-navigation-items-%1.png").arg(size.name))));
    }
    platform::Device::setIdiom(platform::Device::Idiom::Phone);
}
