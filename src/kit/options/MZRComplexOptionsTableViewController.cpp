/*
 * Lists groups of options with the value chosen in each, and opens a group's values as a second
 * list on the same navigation controller. A choice made there comes back through a block, which
 * stores it, redraws the rows and reports the whole selection to the owner. Below the groups come
 * an empty row and a reset row that puts each group back to its first value. While it is on screen
 * the list is also the navigation controller's delegate, so as to supply the sliding transition.
 */
#include "MZRComplexOptionsTableViewController.h"

#include "GVKTheming.h"
#include "MZRBaseTableViewCell.h"
#include "MZRComplexOptionsPushTransition.h"
#include "MZRSimpleOptionsTableViewController.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {
// The second level's insets: above the tab bar's place, one row less at the bottom.
constexpr double kTabBarHeight = 49;
} // namespace

MZRComplexOptionsTableViewController::MZRComplexOptionsTableViewController(
    const Options& options, const SubOptions& subOptions, const SubOptionsDetailTexts& subOptionsDetailTexts,
    const SelectedOptions& selectedOptions, qsizetype minLines, qsizetype maxLines, QObject* parent)
    : MZRBaseOptionsTableViewController(options, minLines, maxLines, parent)
    , m_subOptions(subOptions)
    , m_subOptionsDetailTexts(subOptionsDetailTexts)
    , m_currentOptions(selectedOptions)
{
}

MZRComplexOptionsTableViewController::~MZRComplexOptionsTableViewController()
{
    // The delegate is cleared only if it is still this list, so one set by somebody else in the
    // meantime stays.
    if (m_delegatingNavigationController && m_delegatingNavigationController->delegate() == this)
        m_delegatingNavigationController->setDelegate(nullptr);
}

void MZRComplexOptionsTableViewController::updateWithOptions(const Options& options, const SubOptions& subOptions,
                                                             const SubOptionsDetailTexts& subOptionsDetailTexts,
                                                             const SelectedOptions& selectedOptions)
{
    setOptions(options);
    m_subOptions = subOptions;
    m_subOptionsDetailTexts = subOptionsDetailTexts;
    m_currentOptions = selectedOptions;
    // New data also ends a disabled state. The change block is not called, since the caller
    // already knows the selection it passed in.
    m_enabled = true;
    tableView()->reloadData();
}

void MZRComplexOptionsTableViewController::setEnabled(bool enabled)
{
    m_enabled = enabled;
    tableView()->reloadData();
}

// The first value in a group's order is its default. A group that is unknown or has no values
// gives a null string.
QString MZRComplexOptionsTableViewController::firstValueKeyOfGroup(const QString& group) const
{
    const auto values = m_subOptions.constFind(group);
    return values == m_subOptions.cend() || values->isEmpty() ? QString() : values->keyAtIndex(0);
}

// True once one group differs from its default. With defaults "a" and "x", a selection of "a" and
// "y" enables the reset. A group without values and without a selection compares null with null
// and so counts as unchanged, but a group with values and no stored choice normally counts as
// changed.
bool MZRComplexOptionsTableViewController::resetEnabled() const
{
    for (const QString& group : options().allKeys()) {
        if (m_currentOptions.value(group) != firstValueKeyOfGroup(group))
            return true;
    }
    return false;
}

void MZRComplexOptionsTableViewController::reset()
{
    // Writes an entry for each group, even one without values, which gets a null key;
    // resetEnabled() is false afterwards.
    for (const QString& group : options().allKeys())
        m_currentOptions.insert(group, firstValueKeyOfGroup(group));
    reportChange();
    tableView()->reloadData();
}

// Hands over the complete selection, not just the group that changed. Callers store the new value
// first.
void MZRComplexOptionsTableViewController::reportChange()
{
    if (m_optionsChangedBlock)
        m_optionsChangedBlock(m_currentOptions);
}

qsizetype MZRComplexOptionsTableViewController::numberOfRowsInSection(TableView& tableView, qsizetype section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // Four groups make six rows: 0 to 3 are the groups, 4 is the empty row and 5 the reset.
    // cellForRowAtIndexPath() and didSelectRowAtIndexPath() count on the same layout.
    return options().count() + 2;
}

TableViewCell* MZRComplexOptionsTableViewController::cellForRowAtIndexPath(TableView& tableView,
                                                                           const IndexPath& indexPath)
{
    const qsizetype groups = options().count();
    const qsizetype row = indexPath.row();
    if (row < groups) {
        TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(MZROptionCellIdentifier);
        if (!cell)
            cell = new MZRBaseTableViewCell(TableViewCell::Style::Value1, MZROptionCellIdentifier);
        configureCell(*cell, indexPath);
        return cell;
    }
    if (row == groups) {
        TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(MZREmptyCellIdentifier);
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, MZREmptyCellIdentifier);
            // The empty row only makes a gap, so it shows no selection.
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        }
        return cell;
    }
    TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(MZRResetCellIdentifier);
    if (!cell) {
        // Text and font never change and are set once, when the cell is made. Colour and selection
        // style depend on the current choice and are set below on each use, reused cells included.
        cell = new TableViewCell(TableViewCell::Style::Default, MZRResetCellIdentifier);
        cell->textLabel()->setText(platform::localizedString(QStringLiteral("filter_options_reset")));
        cell->textLabel()->setTextAlignment(platform::ui::Label::TextAlignment::Center);
        setFontClass(*cell->textLabel(), QStringLiteral("FTabEm"));
    }
    if (resetEnabled()) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Default);
        cell->textLabel()->setTextColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
    } else {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->textLabel()->setTextColor(Color::fromWhite(0.3f, 0.8f));
    }
    return cell;
}

void MZRComplexOptionsTableViewController::configureCell(TableViewCell& cell, const IndexPath& indexPath)
{
    const qsizetype row = indexPath.row();
    // The empty row and the reset row have no group behind them and are left alone.
    if (row < 0 || row >= options().count())
        return;
    const QString group = options().keyAtIndex(row);
    const Options values = m_subOptions.value(group);
    // The selection stores keys, so the title is looked up among the group's values. A missing
    // choice, or a key the group no longer has, shows an empty title.
    const QString valueTitle = values.objectForKey(m_currentOptions.value(group)).value_or(QString());
    auto* groupCell = dynamic_cast<MZRBaseTableViewCell*>(&cell);
    if (!groupCell)
        return;
    groupCell->prepareWithObject(QVariantList{options().objectAtIndex(row), valueTitle});
    groupCell->setCellAccessory(values.isEmpty() ? MZRBaseTableViewCell::None : MZRBaseTableViewCell::DisclosureArrow);
    // Cells are reused, so an enabled list puts back the colour of the title's font class.
    platform::ui::Label* title = groupCell->textLabel();
    // The font class may have no colour of its own; black is used then.
    const Color normal = gvk_colorOfFontWithName(fontClass(*title));
    title->setTextColor(!m_enabled ? Color::darkGrayColor() : normal.isValid() ? normal : Color::blackColor());
}

bool MZRComplexOptionsTableViewController::shouldHighlightRowAtIndexPath(TableView& tableView,
                                                                         const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return m_enabled;
}

void MZRComplexOptionsTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // Done before any check, so a tap that is refused does not leave its row marked.
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A disabled list takes no choice, whoever asks; nor does one whose values are already
    // sliding in over it (it stays under the finger while they do).
    if (!m_enabled || (navigationController() && navigationController()->topViewController() != this))
        return;
    const qsizetype groups = options().count();
    // Group rows open their values and the last row resets if there is something to reset; the
    // empty row between them falls through both tests.
    if (indexPath.row() < groups)
        showOptionsForIndexPath(indexPath);
    else if (indexPath.row() == groups + 1 && resetEnabled())
        reset();
}

void MZRComplexOptionsTableViewController::showOptionsForIndexPath(const IndexPath& indexPath)
{
    const qsizetype row = indexPath.row();
    if (row < 0 || row >= options().count())
        return;
    const QString groupTitle = options().objectAtIndex(row);
    const QString group = options().keyAtIndex(row);
    const auto current = m_currentOptions.constFind(group);
    // The second list takes a set of keys, so the single choice is wrapped in one; without a
    // choice the set is empty and no row starts out selected.
    const QSet<QString> selection = current == m_currentOptions.cend() ? QSet<QString>() : QSet<QString>{*current};

    auto* values = new MZRSimpleOptionsTableViewController(m_subOptions.value(group), selection,
                                                           m_subOptionsDetailTexts.value(group), minLines(), maxLines());
    values->navigationItem()->setTitle(groupTitle);
    // A group has one value at a time, and the block below relies on this when it takes the first
    // key of the set.
    values->setAllowsMultipleSelection(false);
    values->setModal(false);
    platform::ui::TableView* table = values->tableView();
    table->setScrollIndicatorInsets(QMarginsF(0, 0, 0, -kTabBarHeight));
    // The bottom inset comes to -49 + 44 = -5 points, one row more than the indicator's -49.
    table->setContentInset(QMarginsF(0, 0, 0, -kTabBarHeight + kRowHeight));
    // The block belongs to the second list and may be called after this one is gone, hence the
    // guarded pointer. The group is captured by its key rather than its row, so the choice still
    // lands in the right group if the options are replaced meanwhile.
    values->setOptionsChangedBlock([group, self = QPointer<MZRComplexOptionsTableViewController>(this)](
                                       const QSet<QString>& chosen) {
        // An empty set would leave the group without a value, so the old choice is kept.
        if (!self || chosen.isEmpty())
            return;
        const QString key = *chosen.cbegin();
        // Picking the value already chosen neither redraws nor reports, which spares the owner a
        // needless update.
        if (key == self->m_currentOptions.value(group))
            return;
        self->m_currentOptions.insert(group, key);
        self->tableView()->reloadData();
        self->reportChange();
    });
    // The list is handed to the navigation controller by the push; without one nobody would take
    // it, so it is deleted here.
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->pushViewController(values, true);
    else
        delete values;
}

std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
MZRComplexOptionsTableViewController::animationControllerForOperation(platform::ui::NavigationController& navigationController,
                                                                      Operation operation,
                                                                      platform::ui::ViewController* from,
                                                                      platform::ui::ViewController* to)
{
    Q_UNUSED(navigationController);
    Q_UNUSED(from);
    Q_UNUSED(to);
    // The number is passed on as it is, so the enum's values must agree with the transition's 1
    // for push and 2 for pop.
    return std::make_shared<MZRComplexOptionsPushTransition>(static_cast<int>(operation));
}

void MZRComplexOptionsTableViewController::viewDidAppear(bool animated)
{
    MZRBaseOptionsTableViewController::viewDidAppear(animated);
    // The controller is remembered because navigationController() may no longer return it when the
    // delegate has to be cleared.
    m_delegatingNavigationController = navigationController();
    if (m_delegatingNavigationController)
        m_delegatingNavigationController->setDelegate(this);
}

void MZRComplexOptionsTableViewController::viewWillDisappear(bool animated)
{
    // Same test as in the destructor: gives up the delegate role on leaving the screen, but not if
    // another object has taken it over.
    if (m_delegatingNavigationController && m_delegatingNavigationController->delegate() == this)
        m_delegatingNavigationController->setDelegate(nullptr);
    MZRBaseOptionsTableViewController::viewWillDisappear(animated);
}
