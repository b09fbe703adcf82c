/*
 * Runs the sort and filter pickers of the side menu. Each picker is built from the current
 * options, shown as a popover, and reports back through a callback that holds only weak pointers
 * to the table and the picker. A changed sort choice goes through activeSortOptionChanged to the
 * delegate; a changed filter choice updates the stored filter options, disables the table and then
 * tells the delegate. The popover closes after a delay, whether or not the choice changed
 * something.
 */
#include "MZRSideMenuTableViewController_iPad.h"

#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRModelEnvironment.h"
#include "MZRScopeButton.h"
#include "MZRSimpleOptionsTableViewController.h"
#include "MZRSortOption.h"
#include "MZRUtils.h"
#include "MZRWebShopSideMenuFilterCell.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MutableOrderedDictionary.h"
#include "ui/NavigationController.h"
#include "ui/PopoverPresentationController.h"
#include "ui/TableView.h"

using platform::ui::PopoverPresentationController;
using platform::ui::View;
using platform::ui::ViewController;

namespace {
constexpr qsizetype kPickerMinLines = 3;
constexpr qsizetype kPickerMaxLines = 10;
} // namespace

MZRSideMenuTableViewController_iPad::MZRSideMenuTableViewController_iPad(platform::ui::TableView::Style style,
                                                                       QObject* parent)
    : MZRBaseTableViewController(style, parent)
{
}

MZRSideMenuTableViewController_iPad::~MZRSideMenuTableViewController_iPad() = default;

void MZRSideMenuTableViewController_iPad::setDelegate(MZRWebShopSideMenuTableViewControllerDelegate* delegate)
{
    // The same delegate is kept twice, here with its full type for the sort and filter calls and
    // in the base class for the general ones, so the two must be set together.
    m_delegate = delegate;
    setControllerDelegate(delegate);
}

std::vector<std::shared_ptr<MZRSortOption>> MZRSideMenuTableViewController_iPad::sortOptions() const
{
    // The bootstrap options are fetched on each call and not stored, so setting an empty list
    // brings them back.
    if (!m_sortOptions.empty())
        return m_sortOptions;
    return MZRModelEnvironment::bootstrapSortOptions();
}

void MZRSideMenuTableViewController_iPad::setSortOptions(const std::vector<std::shared_ptr<MZRSortOption>>& options)
{
    m_sortOptions = options;
}

MZRScopeButton* MZRSideMenuTableViewController_iPad::sortOptionsButton()
{
    // The QPointer turns null when the button is destroyed, and the next call then builds a new
    // one with its target attached.
    if (!m_sortOptionsButton) {
        m_sortOptionsButton = MZRScopeButton::scopeButtonWithTitle(QString());
        m_sortOptionsButton->addTarget(this, [this] { showSortOptions(); });
    }
    return m_sortOptionsButton;
}

void MZRSideMenuTableViewController_iPad::setEnabled(bool enabled)
{
    platform::ui::TableView* table = tableView();
    // Touches switch at once; only the fade takes time, so a disabled table ignores taps from the
    // first frame.
    table->setUserInteractionEnabled(enabled);
    View::animate(kEnabledAnimationDuration, [table, enabled] { table->setAlpha(enabled ? 1.0 : kDisabledAlpha); });
}

void MZRSideMenuTableViewController_iPad::updateSortOptionsButton()
{
    MZRScopeButton* button = sortOptionsButton();
    const auto active = activeSortOption();
    button->setTitle(active ? active->name() : QString(), platform::ui::Button::Normal);
    // Asks sortOptions() and not the member, so the button stays visible while the bootstrap
    // options stand in for an unset list.
    button->setHidden(sortOptions().empty());
}

// Empty here, yet called after each filter choice once the delay is over; a subclass with a reset
// button overrides it.
void MZRSideMenuTableViewController_iPad::updateResetButton() {}

void MZRSideMenuTableViewController_iPad::activeSortOptionChanged(const QString& parameterValue)
{
    // The title is read from activeSortOption(), so a subclass that calls this before storing the
    // new value would show the old name.
    updateSortOptionsButton();
    if (m_delegate)
        m_delegate->didChangeSortOption(*this, parameterValue);
}

MZRSimpleOptionsTableViewController* MZRSideMenuTableViewController_iPad::presentedPicker() const
{
    return qobject_cast<MZRSimpleOptionsTableViewController*>(presentedViewController());
}

void MZRSideMenuTableViewController_iPad::closePicker(QPointer<MZRSimpleOptionsTableViewController> picker)
{
    // During the delay the user may dismiss the popover. The weak pointer covers a picker that has
    // been deleted, the presenting check one that is closed but still alive.
    MZRUtils::performBlockAfterDelay(
        [picker] {
            if (picker && picker->presentingViewController())
                picker->dismissViewController();
        },
        kPickerCloseDelay);
}

void MZRSideMenuTableViewController_iPad::presentPicker(MZRSimpleOptionsTableViewController* picker,
                                                        View* sourceView, const QRectF& sourceRect,
                                                        int arrowDirections)
{
    picker->setInPopover(true);
    picker->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    PopoverPresentationController* popover = picker->popoverPresentationController();
    popover->setSourceView(sourceView);
    popover->setSourceRect(sourceRect);
    popover->setPermittedArrowDirections(arrowDirections);

    // The keyboard goes away before the popover comes.
    View* editingArea = navigationController() ? navigationController()->view() : view();
    // With a navigation controller its whole view ends editing, so a text field outside this table
    // is covered too.
    editingArea->endEditing();
    presentViewController(picker);
}

void MZRSideMenuTableViewController_iPad::showSortOptions()
{
    const auto options = sortOptions();
    platform::MutableOrderedDictionary<QString, QString> titles;
    // Rows are keyed by parameter value and show the name, so the key the picker reports can be
    // passed on directly as the new sort value.
    for (const auto& option : options)
        titles.setObject(option->name(), option->parameterValue());
    QSet<QString> selected;
    const auto active = activeSortOption();
    if (active)
        selected.insert(active->parameterValue());

    auto* picker = new MZRSimpleOptionsTableViewController(titles, selected, {}, kPickerMinLines, kPickerMaxLines);
    picker->setHeaderTitle(QStringLiteral("%1:").arg(platform::localizedString(QStringLiteral("search_option_sorting_title"))));
    const QPointer<MZRSideMenuTableViewController_iPad> weakSelf(this);
    const QPointer<MZRSimpleOptionsTableViewController> weakPicker(picker);
    picker->setOptionsChangedBlock([weakSelf, weakPicker](const QSet<QString>& keys) {
        if (weakSelf && !keys.isEmpty()) {
            const QString chosen = *keys.begin();
            const auto current = weakSelf->activeSortOption();
            // Picking the option already in force tells nobody; without an active option, every
            // pick counts as a change.
            if (!current || chosen != current->parameterValue())
                weakSelf->activeSortOptionChanged(chosen);
        }
        // Outside the condition, so the popover also closes after an unchanged choice. The
        // function is static and needs no living table.
        closePicker(weakPicker);
    });
    MZRScopeButton* button = sortOptionsButton();
    presentPicker(picker, button, button->bounds(), PopoverPresentationController::ArrowAny);
}

void MZRSideMenuTableViewController_iPad::showFilterOptionsForScopeCell(MZRWebShopSideMenuFilterCell& cell)
{
    std::shared_ptr<MZRFilter> filter;
    for (const auto& candidate : m_filters) {
        // The first match wins and null entries are skipped. Without a match no picker opens.
        if (candidate && candidate->parameterName() == cell.scopeIdentifier()) {
            filter = candidate;
            break;
        }
    }
    if (!filter)
        return;

    const auto elements = filter->elements();
    platform::MutableOrderedDictionary<QString, QString> titles;
    QHash<QString, QString> details;
    // Category filters get no "any" row, so their picker offers only the elements themselves.
    if (!filter->parameterName().startsWith(kMZRCategoryFilterPrefix))
        titles.setObject(platform::localizedString(QStringLiteral("filter_options_any")), MZRFilterOptionAny);
    qsizetype firstActive = -1;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The key is the element's position as text: the third element gets "2", which the
        // callback turns back into an index. Elements with equal values still get separate rows.
        const QString key = QString::number(i);
        titles.setObject(elements[i]->name(), key);
        // A count of 12 shows as "(12)"; a count of zero or less shows no detail.
        if (elements[i]->hitsValue() > 0)
            details.insert(key, QStringLiteral("(%1)").arg(elements[i]->hitsValue()));
        if (firstActive < 0 && elements[i]->activeValue())
            firstActive = qsizetype(i);
    }
    // Only the first active element is checked. With none active the "any" key is used, which also
    // gives the callback its starting point for spotting a change.
    const QSet<QString> initiallySelected{firstActive >= 0 ? QString::number(firstActive) : MZRFilterOptionAny};

    auto* picker =
        new MZRSimpleOptionsTableViewController(titles, initiallySelected, details, kPickerMinLines, kPickerMaxLines);
    picker->setHeaderTitle(filter->name());
    // The filter's own pointer keeps its elements reachable until the delegate's reload.
    const QPointer<MZRSideMenuTableViewController_iPad> table(this);
    const QPointer<MZRSimpleOptionsTableViewController> weakPicker(picker);
    picker->setOptionsChangedBlock([table, weakPicker, filter, initiallySelected](const QSet<QString>& keys) {
        // An empty set or the selection the picker opened with changes nothing, which spares the
        // delegate a needless reload.
        if (table && !keys.isEmpty() && keys != initiallySelected) {
            const QString chosen = *keys.begin();
            const auto elements = filter->elements();
            if (chosen == MZRFilterOptionAny) {
                // The "any" row has no element of its own, so the first element supplies the
                // parameter name. This relies on a filter's elements sharing one name.
                if (!elements.empty())
                    table->m_currentFilterOptions.remove(elements.front()->parameterName());
            } else {
                bool ok = false;
                const qsizetype index = chosen.toLongLong(&ok);
                // A key that is not a number or lies outside the list leaves the stored options as
                // they were.
                if (ok && index >= 0 && std::size_t(index) < elements.size())
                    table->m_currentFilterOptions.insert(elements[std::size_t(index)]->parameterName(),
                                                         elements[std::size_t(index)]->parameterValue());
            }
            // Values set from outside may still hold the "any" marker. The delegate gets a copy
            // without them, while the stored options keep them.
            QHash<QString, QString> options;
            for (auto it = table->m_currentFilterOptions.cbegin(); it != table->m_currentFilterOptions.cend(); ++it) {
                if (it.value() != MZRFilterOptionAny)
                    options.insert(it.key(), it.value());
            }
            // Disabled before the delegate is told, so that a delegate which enables the table
            // again right away has the last word. Nothing in this callback enables it.
            table->setEnabled(false);
            if (table->m_delegate)
                table->m_delegate->didChangeFilterOptions(*table, options);
        }
        // Not closePicker, because the reset button must be updated after the same delay, even if
        // the picker is already gone.
        MZRUtils::performBlockAfterDelay(
            [table, weakPicker] {
                if (weakPicker && weakPicker->presentingViewController())
                    weakPicker->dismissViewController();
                if (table)
                    table->updateResetButton();
            },
            kPickerCloseDelay);
    });
    // The rectangle is in the cell's own coordinates: bounds starting at x 0 give an anchor
    // starting at -10.
    const QRectF anchor = cell.bounds().translated(-kFilterPopoverAnchorOffset, 0);
    presentPicker(picker, &cell, anchor, PopoverPresentationController::ArrowLeft);
}
