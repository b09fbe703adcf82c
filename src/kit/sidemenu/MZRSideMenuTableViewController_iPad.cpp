/*
 * Runs a side menu's table of filters and subcategories, with a header for sorting, layout and
 * pinning. Choices go out through the delegate and come back as new model values with
 * reloadData(), which rebuilds the rows and the chosen options. Rows of an expanded section sit in
 * the data source and those of a collapsed one in m_hiddenRows; a tap on a section header moves
 * them across. A filter choice locks the table before the delegate is told, and reloadData()
 * unlocks it. The pickers' blocks can run after the menu or the picker has gone, so they hold weak
 * pointers to both.
 */
#include "MZRSideMenuTableViewController_iPad.h"

#include "GVKFloatingAlertsViewController.h"
#include "GVKTheming.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRModelEnvironment.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRScopeButton.h"
#include "MZRSimpleOptionsTableViewController.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRWebShopSideMenuFilterCell.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"
#include "MZRWebShopSubcategoryTableViewCell.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MutableOrderedDictionary.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/PopoverPresentationController.h"
#include "ui/TableView.h"

using platform::ui::Button;
using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::PopoverPresentationController;
using platform::ui::TableView;
using platform::ui::View;
using platform::ui::ViewController;

namespace {
constexpr qsizetype kPickerMinLines = 3;
constexpr qsizetype kPickerMaxLines = 10;

// The pickers' title row is the menu's own section header, without its top line; with
// no delegate a tap only flips its indicator.
platform::ui::View* pickerTitleRow(const QString& title)
{
    auto* header = new MZRWebShopSideMenuTableViewSectionHeaderView;
    header->topSeparator()->setHidden(true);
    header->textLabel()->setText(title);
    return header;
}
} // namespace

MZRSideMenuTableViewController_iPad::MZRSideMenuTableViewController_iPad(platform::ui::TableView::Style style,
                                                                       QObject* parent)
    : MZRBaseTableViewController(style, parent)
{
}

MZRSideMenuTableViewController_iPad::~MZRSideMenuTableViewController_iPad() = default;

// The same object is kept typed here for this class's own calls and passed to the base through
// setControllerDelegate(), so the two must change together.
void MZRSideMenuTableViewController_iPad::setDelegate(MZRWebShopSideMenuTableViewControllerDelegate* delegate)
{
    m_delegate = delegate;
    setControllerDelegate(delegate);
}

std::vector<std::shared_ptr<MZRSortOption>> MZRSideMenuTableViewController_iPad::sortOptions() const
{
    // An empty list counts as not set: the bootstrap options then apply. Setting an empty list
    // thus brings those back and does not by itself remove sorting.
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
    // Made on demand, because updateSortOptionsButton() can ask for the button before
    // setupTableHeaderView() has placed it in the header.
    if (!m_sortOptionsButton) {
        m_sortOptionsButton = MZRScopeButton::scopeButtonWithTitle(QString());
        m_sortOptionsButton->addTarget(this, [this] { showSortOptions(); });
    }
    return m_sortOptionsButton;
}

// The filter picker's block turns the table off before it tells the delegate, and reloadData()
// turns it on again. A delegate that answers a filter choice without a reload has to enable the
// table itself.
void MZRSideMenuTableViewController_iPad::setEnabled(bool enabled)
{
    platform::ui::TableView* table = tableView();
    table->setUserInteractionEnabled(enabled);
    View::animate(kEnabledAnimationDuration, [table, enabled] { table->setAlpha(enabled ? 1.0 : kDisabledAlpha); });
}

void MZRSideMenuTableViewController_iPad::updateSortOptionsButton()
{
    MZRScopeButton* button = sortOptionsButton();
    // Without an active option the button stays in place with an empty title; it is hidden when
    // there is nothing to choose from.
    const auto active = activeSortOption();
    button->setTitle(active ? active->name() : QString(), platform::ui::Button::Normal);
    button->setHidden(sortOptions().empty());
}

void MZRSideMenuTableViewController_iPad::updateResetButton()
{
    // The button is made with the filter section's first footer, so earlier calls have nothing to
    // update.
    if (!m_resetButton)
        return;
    // One value other than MZRFilterOptionAny is enough to enable the reset. With no entries, or
    // with entries that all hold that value, there is nothing to reset and the button is disabled.
    bool chosen = false;
    for (const QString& value : std::as_const(m_currentFilterOptions))
        chosen = chosen || value != MZRFilterOptionAny;
    m_resetButton->setEnabled(chosen);
    m_resetButton->setHidden(m_filters.empty() || !isExpanded(FilterSection));
}

void MZRSideMenuTableViewController_iPad::activeSortOptionChanged(const QString& parameterValue)
{
    updateSortOptionsButton();
    if (m_delegate)
        m_delegate->didChangeSortOption(*this, parameterValue);
}

MZRSimpleOptionsTableViewController* MZRSideMenuTableViewController_iPad::presentedPicker() const
{
    // Null both when nothing is presented and when the presented controller is of another kind.
    return qobject_cast<MZRSimpleOptionsTableViewController*>(presentedViewController());
}

void MZRSideMenuTableViewController_iPad::closePicker(QPointer<MZRSimpleOptionsTableViewController> picker)
{
    // The picker may be dismissed or destroyed during the delay, so both are checked when the
    // block runs. The block needs nothing of the menu, so the picker closes even if the menu has
    // gone by then.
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
    // Style, source and arrows are all in place before presentViewController(), which shows the
    // picker with them.
    picker->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    PopoverPresentationController* popover = picker->popoverPresentationController();
    popover->setSourceView(sourceView);
    popover->setSourceRect(sourceRect);
    popover->setPermittedArrowDirections(arrowDirections);

    // The keyboard goes away before the popover comes.
    View* editingArea = navigationController() ? navigationController()->view() : view();
    // With a navigation controller the search for the edited field covers that controller's whole
    // view, so a field outside this table gives up the keyboard too.
    editingArea->endEditing();
    presentViewController(picker);
}

void MZRSideMenuTableViewController_iPad::showSortOptions()
{
    const auto options = sortOptions();
    platform::MutableOrderedDictionary<QString, QString> titles;
    // The parameter value is the key and the name the row's text, so what the picker hands back
    // can go to the delegate as it is.
    for (const auto& option : options)
        titles.setObject(option->name(), option->parameterValue());
    QSet<QString> selected;
    const auto active = activeSortOption();
    // With no active option the picker opens with nothing selected.
    if (active)
        selected.insert(active->parameterValue());

    auto* picker = new MZRSimpleOptionsTableViewController(titles, selected, {}, kPickerMinLines, kPickerMaxLines);
    picker->setHeaderTitle(QStringLiteral("%1:").arg(platform::localizedString(QStringLiteral("search_option_sorting_title"))));
    picker->setHeaderViewMaker(pickerTitleRow);
    const QPointer<MZRSideMenuTableViewController_iPad> weakSelf(this);
    const QPointer<MZRSimpleOptionsTableViewController> weakPicker(picker);
    picker->setOptionsChangedBlock([weakSelf, weakPicker](const QSet<QString>& keys) {
        // An empty selection tells the delegate nothing, but the picker still closes below.
        if (weakSelf && !keys.isEmpty()) {
            const QString chosen = *keys.begin();
            const auto current = weakSelf->activeSortOption();
            // Picking the option already in force just closes the picker; the delegate hears about
            // a different one, or about a first one when none was active.
            if (!current || chosen != current->parameterValue())
                weakSelf->activeSortOptionChanged(chosen);
        }
        closePicker(weakPicker);
    });
    MZRScopeButton* button = sortOptionsButton();
    presentPicker(picker, button, button->bounds(), PopoverPresentationController::ArrowAny);
}

void MZRSideMenuTableViewController_iPad::showFilterOptionsForScopeCell(MZRWebShopSideMenuFilterCell& cell)
{
    std::shared_ptr<MZRFilter> filter;
    for (const auto& candidate : m_filters) {
        // The cell carries the parameter name of its filter, and the first filter with that name
        // is taken. Null entries are passed over, and without a match no picker opens.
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
    // Filters whose parameter name has the category prefix get no row for "any", so their picker
    // offers just the elements themselves.
    if (!filter->parameterName().startsWith(kMZRCategoryFilterPrefix))
        titles.setObject(platform::localizedString(QStringLiteral("filter_options_any")), MZRFilterOptionAny);
    qsizetype firstActive = -1;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Rows are keyed by the element's index as text, so the third element has the key "2"
        // whatever its name. The block below turns the key back into an index, which needs the
        // filter's elements to keep their order while the picker is open.
        const QString key = QString::number(i);
        titles.setObject(elements[i]->name(), key);
        // An element with 12 hits shows "(12)"; one with none gets no detail text.
        if (elements[i]->hitsValue() > 0)
            details.insert(key, QStringLiteral("(%1)").arg(elements[i]->hitsValue()));
        // Just the first active element is kept: with elements 1 and 3 active, the picker opens
        // with "1" selected.
        if (firstActive < 0 && elements[i]->activeValue())
            firstActive = qsizetype(i);
    }
    // No active element means no restriction, which MZRFilterOptionAny stands for.
    const QSet<QString> initiallySelected{firstActive >= 0 ? QString::number(firstActive) : MZRFilterOptionAny};

    auto* picker =
        new MZRSimpleOptionsTableViewController(titles, initiallySelected, details, kPickerMinLines, kPickerMaxLines);
    picker->setHeaderTitle(filter->name());
    picker->setHeaderViewMaker(pickerTitleRow);
    // The filter's own pointer keeps its elements reachable until the delegate's reload.
    const QPointer<MZRSideMenuTableViewController_iPad> table(this);
    const QPointer<MZRSimpleOptionsTableViewController> weakPicker(picker);
    // A choice is told when it differs from the last one told: a first value taken back
    // before the picker closes is a change too.
    auto told = std::make_shared<QSet<QString>>(initiallySelected);
    picker->setOptionsChangedBlock([table, weakPicker, filter, told](const QSet<QString>& keys) {
        if (table && !keys.isEmpty() && keys != *told) {
            *told = keys;
            // One key is taken from the set, as a filter passes on a single value.
            const QString chosen = *keys.begin();
            const auto elements = filter->elements();
            if (chosen == MZRFilterOptionAny) {
                // Choices are stored under the parameter name of the elements, not of the filter,
                // so the entry to drop is found through the first element. A filter without
                // elements has no entry to look up.
                if (!elements.empty())
                    table->m_currentFilterOptions.remove(elements.front()->parameterName());
            } else {
                bool ok = false;
                const qsizetype index = chosen.toLongLong(&ok);
                // A key that is not a number or lies outside the current elements leaves the
                // stored choice as it was.
                if (ok && index >= 0 && std::size_t(index) < elements.size())
                    table->m_currentFilterOptions.insert(elements[std::size_t(index)]->parameterName(),
                                                         elements[std::size_t(index)]->parameterValue());
            }
            QHash<QString, QString> options;
            // The delegate gets a copy without unrestricted entries: a stored value x for one
            // parameter and MZRFilterOptionAny for another arrive as x alone.
            for (auto it = table->m_currentFilterOptions.cbegin(); it != table->m_currentFilterOptions.cend(); ++it) {
                if (it.value() != MZRFilterOptionAny)
                    options.insert(it.key(), it.value());
            }
            // The lock comes before the delegate call. A delegate that reloads at once ends with
            // the table enabled; in the other order, this line would lock it again after the
            // reload.
            table->setEnabled(false);
            if (table->m_delegate)
                table->m_delegate->didChangeFilterOptions(*table, options);
        }
        // This runs for repeated and empty choices too, so the picker closes after any of them. It
        // does the work of closePicker() and then refreshes the reset button, which may have to
        // change after the choice.
        MZRUtils::performBlockAfterDelay(
            [table, weakPicker] {
                if (weakPicker && weakPicker->presentingViewController())
                    weakPicker->dismissViewController();
                // Not tied to the picker: the button is refreshed even if the picker was already
                // dismissed.
                if (table)
                    table->updateResetButton();
            },
            kPickerCloseDelay);
    });
    // The anchor is the cell's area moved left by the offset, so the popover, with its arrow on
    // the left, starts that much further left than the cell's right edge.
    const QRectF anchor = cell.bounds().translated(-kFilterPopoverAnchorOffset, 0);
    presentPicker(picker, &cell, anchor, PopoverPresentationController::ArrowLeft);
}

// --- Data and sections -----------------------------------------------------------------

MZRNestedArrayTableViewDataSource* MZRSideMenuTableViewController_iPad::dataSource()
{
    if (!m_dataSource) {
        m_dataSource = std::make_unique<MZRNestedArrayTableViewDataSource>();
        // The display data, the reuse identifiers and the titles go by section number, filters
        // first and subcategories second. A new section needs an entry at the same place in each
        // list.
        m_dataSource->setDisplayData({QVariantList(), QVariantList()});
        m_dataSource->setCellReuseIdentifierForSections(
            {MZRWebShopSideMenuFilterCell::defaultReuseIdentifier(), mzr_defaultReuseIdentifier<MZRWebShopSubcategoryTableViewCell>()});
        m_dataSource->setTitlesForSections(titlesForSectionHeaders());
    }
    return m_dataSource.get();
}

MZRTableViewDataSource* MZRSideMenuTableViewController_iPad::tableDataSource() { return dataSource(); }

QStringList MZRSideMenuTableViewController_iPad::titlesForSectionHeaders()
{
    return {platform::localizedString(QStringLiteral("filter_scope_name")),
            platform::localizedString(QStringLiteral("subcategories_scope_name"))};
}

// This changes the flags and redraws; it moves no rows. Rows are sorted into shown and hidden ones
// by this class's reloadData(), so states meant for new data are best set before that call.
void MZRSideMenuTableViewController_iPad::setSectionExpandedStates(const QHash<uint, bool>& states)
{
    m_sectionExpandedStates = states;
    // Before the view loads there is nothing to reload; loading it here would be early.
    if (isViewLoaded())
        tableView()->reloadData();
}

void MZRSideMenuTableViewController_iPad::setData(const QVariantList& rows, uint section)
{
    // The list is a copy, changed and then set back as a whole. Missing sections are filled up
    // with empty ones: with one section present, setting section 1 first appends an empty list and
    // then replaces it.
    QVariantList data = dataSource()->displayData();
    while (data.size() <= qsizetype(section))
        data.append(QVariant(QVariantList()));
    data[section] = rows;
    dataSource()->setDisplayData(data);
}

QList<IndexPath> MZRSideMenuTableViewController_iPad::indexPathsForSection(uint section)
{
    // Counts the displayed rows, not those in m_hiddenRows, so a collapsed section gives no paths.
    // A section beyond the list reads as empty as well.
    const qsizetype rows = dataSource()->displayData().value(section).toList().size();
    QList<IndexPath> paths;
    paths.reserve(rows);
    for (qsizetype row = 0; row < rows; ++row)
        paths.append(IndexPath::forRow(row, section));
    return paths;
}

bool MZRSideMenuTableViewController_iPad::isSectionEmpty(uint section)
{
    // Both places have to be empty. A collapsed section whose rows wait in m_hiddenRows does not
    // count as empty, so its header stays visible and can be opened.
    return m_hiddenRows.value(section).isEmpty() && dataSource()->displayData().value(section).toList().isEmpty();
}

// Takes over the current model values: labels first, then the rows by expanded state, then the
// chosen options, and last the redraw and the unlocking.
void MZRSideMenuTableViewController_iPad::reloadData()
{
    updateSortOptionsButton();
    updateNumberOfHitsLabel();

    QVariantList filterRows;
    filterRows.reserve(qsizetype(m_filters.size()));
    for (const auto& filter : m_filters)
        filterRows.append(QVariant::fromValue(filter));
    QVariantList shownFilters;
    if (isExpanded(FilterSection))
        shownFilters = filterRows;
    else
        m_hiddenRows.insert(FilterSection, filterRows);
    // Both sections are replaced, so old subcategories are gone even if that section is collapsed;
    // if it is expanded, its rows are filled in below.
    dataSource()->setDisplayData({shownFilters, QVariantList()});

    // The chosen options are rebuilt from the filters' active elements, the first one for each
    // filter. A choice made here that the model did not take over is dropped by this.
    m_currentFilterOptions.clear();
    for (const auto& filter : m_filters) {
        const auto active = filter ? filter->activeElements() : std::vector<std::shared_ptr<MZRFilterElement>>();
        if (!active.empty())
            m_currentFilterOptions.insert(active.front()->parameterName(), active.front()->parameterValue());
    }

    if (isExpanded(SubcategorySection)) {
        setData(m_subcategories, SubcategorySection);
        // The rows are on show now, so none may be left waiting for a later tap to insert them.
        m_hiddenRows.insert(SubcategorySection, QVariantList());
    } else {
        m_hiddenRows.insert(SubcategorySection, m_subcategories);
    }

    tableView()->reloadData();
    updateResetButton();
    // Ends the lock set when a filter option was chosen.
    setEnabled(true);
}

void MZRSideMenuTableViewController_iPad::sectionHeaderViewTapped(MZRWebShopSideMenuTableViewSectionHeaderView& header)
{
    TableView* table = tableView();
    const uint section = header.section();
    // The header's flag is read as the state wanted after the tap; it is stored before any row
    // moves, as updateResetButton() at the end depends on it.
    const bool open = header.sectionPresented();
    table->beginUpdates();
    m_sectionExpandedStates.insert(section, open);
    if (open) {
        // The rows go into the data source before the paths are counted: three hidden rows become
        // three displayed ones, and the paths for rows 0 to 2 are inserted. take() also removes
        // them from m_hiddenRows, so they are held in one place.
        setData(m_hiddenRows.take(section), section);
        table->insertRowsAtIndexPaths(indexPathsForSection(section), TableView::RowAnimation::Top);
    } else {
        // Closing works the other way round: the paths and the copy for m_hiddenRows are taken
        // while the rows are still displayed. After setData() with an empty list there would be
        // nothing left to count or to keep.
        table->deleteRowsAtIndexPaths(indexPathsForSection(section), TableView::RowAnimation::Top);
        m_hiddenRows.insert(section, dataSource()->displayData().value(section).toList());
        setData({}, section);
    }
    // The filter section's footer follows its rows.
    if (section == FilterSection)
        table->reloadSections({FilterSection}, TableView::RowAnimation::Fade);
    table->endUpdates();
    // The reset button is hidden with a collapsed filter section, so it is refreshed after each
    // tap.
    updateResetButton();
}

// --- Header and buttons ------------------------------------------------------------------

void MZRSideMenuTableViewController_iPad::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    // A side menu never shows floating alerts.
    if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController()) {
        // The alerts' view and controller leave their parents at once, while the object itself is
        // deleted when control returns to the event loop.
        alerts->view()->removeFromSuperview();
        alerts->removeFromParentViewController();
        alerts->deleteLater();
    }
    setupTableHeaderView();
    TableView* table = tableView();
    // These identifiers have to be the ones dataSource() assigns to its sections, or the table
    // would find no cell class for a row.
    table->registerCellClass<MZRWebShopSideMenuFilterCell>(MZRWebShopSideMenuFilterCell::defaultReuseIdentifier());
    table->registerCellClass<MZRWebShopSubcategoryTableViewCell>(mzr_defaultReuseIdentifier<MZRWebShopSubcategoryTableViewCell>());
    table->setScrollEnabled(true);
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    table->setBackgroundColor(platform::ui::Color::whiteColor());
    // An empty footer: no separators below the last row.
    table->setTableFooterView(new View);
    table->setRowHeight(kRowHeight);
}

void MZRSideMenuTableViewController_iPad::viewWillAppear(bool animated)
{
    MZRBaseTableViewController::viewWillAppear(animated);
    // The saved layout mode is read again at each appearance. The delegate is not told, since
    // restoring the mode is no choice made in this menu.
    setLayoutToggleButtonState(uint(MZRUserSettings().layoutMode()), false);
}

void MZRSideMenuTableViewController_iPad::setupTableHeaderView()
{
    TableView* table = tableView();
    auto* header = new View(QRectF(0, 0, table->bounds().width(), kHeaderHeight));
    setBackgroundColorName(*header, QStringLiteral("CSf5"));

    m_layoutToggleButton = new Button(Button::ButtonType::Custom, QRectF(0, 0, kButtonSize, kButtonSize));
    // The list image stands for state 0 and the grid image for state 1, because
    // setLayoutToggleButtonState() selects the button when the state is 1.
    m_layoutToggleButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("BtnListActive")), Button::Normal);
    const auto grid = platform::ui::Image::imageNamed(QStringLiteral("BtnGridActive"));
    m_layoutToggleButton->setImage(grid, Button::Highlighted);
    m_layoutToggleButton->setImage(grid, Button::Selected);
    setFontClass(*m_layoutToggleButton, QStringLiteral("FLi"));
    m_layoutToggleButton->addTarget(this, [this] { toggleLayout(); });
    header->addSubview(m_layoutToggleButton);

    m_pinButton = new Button(Button::ButtonType::Custom);
    m_pinButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("ic_sidepanel_pin")), Button::Normal);
    const auto unpin = platform::ui::Image::imageNamed(QStringLiteral("ic_sidepanel_unpin"));
    m_pinButton->setImage(unpin, Button::Selected);
    m_pinButton->setImage(unpin, Button::Highlighted);
    m_pinButton->addTarget(this, [this] { pinButtonPressed(); });
    header->addSubview(m_pinButton);

    MZRScopeButton* sort = sortOptionsButton();
    sort->titleLabel()->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    header->addSubview(sort);

    m_hitsLabel = new Label;
    // This text gives layoutTableHeaderView() something to measure for the label's height until
    // updateNumberOfHitsLabel() sets the number.
    m_hitsLabel->setText(QStringLiteral("0"));
    setFontClass(*m_hitsLabel, QStringLiteral("FLa"));
    m_hitsLabel->setTextColor(platform::ui::Color::fromWhite(0.5f));
    m_hitsLabel->setTextAlignment(Label::TextAlignment::Center);
    header->addSubview(m_hitsLabel);

    table->setTableHeaderView(header);
    // The pin, sort and hits views get their frames here and again after each layout of the view,
    // so they follow a changed width.
    layoutTableHeaderView();
}

void MZRSideMenuTableViewController_iPad::layoutTableHeaderView()
{
    View* header = tableView()->tableHeaderView();
    // The pin button's existence shows that the header has been set up; a layout before that has
    // nothing to place.
    if (!header || !m_pinButton)
        return;
    // The pin button at the right edge, the sort button between it and the toggle.
    const double width = header->bounds().width();
    m_pinButton->setFrame(QRectF(width - kButtonSize, 0, kButtonSize, kButtonSize));
    // The sort button gets what the two square buttons leave: if kButtonSize were 44, a width of
    // 320 would leave 232. A header narrower than both buttons gives 0, not a negative width.
    sortOptionsButton()->setFrame(QRectF(kButtonSize, 0, std::max(0.0, width - 2 * kButtonSize), kButtonSize));
    m_hitsLabel->setFrame(QRectF(0, kButtonSize + 5, width, m_hitsLabel->sizeThatFits(QSizeF()).height()));
}

void MZRSideMenuTableViewController_iPad::viewDidLayoutSubviews()
{
    MZRBaseTableViewController::viewDidLayoutSubviews();
    layoutTableHeaderView();
}

void MZRSideMenuTableViewController_iPad::updateNumberOfHitsLabel()
{
    // The label is made in setupTableHeaderView(), and new data may arrive before the view is
    // loaded.
    if (!m_hitsLabel)
        return;
    // The limit itself is still shown as a plain number. If it were 1000, then 1000 hits would
    // read "1000" and 1001 would read "> 1000".
    const QString number = m_totalNumberOfArticles > kMaximumShownHits
                               ? QStringLiteral("> %1").arg(kMaximumShownHits)
                               : QString::number(m_totalNumberOfArticles);
    m_hitsLabel->setText(QStringLiteral("%1 %2").arg(number, platform::localizedString(QStringLiteral("sidemenu_hits"))));
    // With no hits the label is hidden and does not show a zero.
    m_hitsLabel->setHidden(m_totalNumberOfArticles == 0);
}

void MZRSideMenuTableViewController_iPad::setLayoutToggleButtonState(uint state, bool notifyDelegate)
{
    // An unchanged state ends here, so the delegate hears of real changes and not of a repeated
    // setting.
    if (state == m_layoutToggleButtonState)
        return;
    m_layoutToggleButtonState = state;
    if (m_layoutToggleButton)
        m_layoutToggleButton->setSelected(state == 1);
    if (notifyDelegate && m_delegate)
        m_delegate->layoutButtonModeDidChange(*this, state);
}

void MZRSideMenuTableViewController_iPad::toggleLayout()
{
    // State 0 becomes 1 and any other state becomes 0.
    setLayoutToggleButtonState(m_layoutToggleButtonState == 0 ? 1 : 0, true);
}

void MZRSideMenuTableViewController_iPad::pinButtonPressed()
{
    // The button's selected flag is the menu's record of the pinned state. It is flipped first, so
    // the delegate is given the new value.
    m_pinButton->setSelected(!m_pinButton->isSelected());
    if (m_delegate)
        m_delegate->pinnedStateChanged(*this, m_pinButton->isSelected());
}

void MZRSideMenuTableViewController_iPad::resetButtonPressed()
{
    m_currentFilterOptions.clear();
    // A reset is told as std::nullopt, which the delegate can tell from a set of options that
    // happens to be empty.
    if (m_delegate)
        m_delegate->didChangeFilterOptions(*this, std::nullopt);
    // This redraws the table view alone. This class's own reloadData() would fill
    // m_currentFilterOptions again from filters that are still active in the model. The redraw
    // asks for the footer anew, and with it the reset button is updated.
    tableView()->reloadData();
}

// --- Table ----------------------------------------------------------------------------------

View* MZRSideMenuTableViewController_iPad::viewForHeaderInSection(TableView& /*tableView*/, qsizetype section)
{
    // Two headers at most: made anew, not pooled.
    auto* header = new MZRWebShopSideMenuTableViewSectionHeaderView;
    const uint index = uint(section);
    header->setSection(index);
    header->setDelegate(this);
    // The header starts from the stored state, so one made during a reload keeps its section open
    // or closed.
    header->setSectionPresented(isExpanded(index));
    const bool empty = isSectionEmpty(index);
    // A section without an entry in m_sectionEnabledStates reads as false and is disabled, even if
    // it has rows.
    header->setEnabled(!empty && m_sectionEnabledStates.value(index));
    header->setHidden(empty);
    header->textLabel()->setText(dataSource()->titlesForSections().value(section));
    return header;
}

std::optional<double> MZRSideMenuTableViewController_iPad::heightForHeaderInSection(TableView& /*tableView*/,
                                                                                   qsizetype /*section*/)
{
    // The height does not depend on the rows: an empty section keeps this space although its
    // header is hidden.
    return kSectionHeaderHeight;
}

View* MZRSideMenuTableViewController_iPad::viewForFooterInSection(TableView& /*tableView*/, qsizetype section)
{
    if (section != FilterSection)
        return nullptr;
    // Made once and handed out again at later reloads, so updateResetButton() reaches the button
    // that is on show.
    if (!m_resetButton) {
        m_resetButton = new Button(Button::ButtonType::System);
        m_resetButton->setTitle(platform::localizedString(QStringLiteral("filter_options_reset_all")), Button::Normal);
        m_resetButton->setBackgroundColor(platform::ui::Color::whiteColor());
        m_resetButton->setContentHorizontalAlignment(Button::ContentHorizontalAlignment::Left);
        m_resetButton->setContentEdgeInsets(QMarginsF(20, -22, 0, 0));
        setFontClass(*m_resetButton, QStringLiteral("FTabEm"));
        m_resetButton->addTarget(this, [this] { resetButtonPressed(); });
    }
    updateResetButton();
    return m_resetButton;
}

std::optional<double> MZRSideMenuTableViewController_iPad::heightForFooterInSection(TableView& /*tableView*/,
                                                                                   qsizetype section)
{
    // Displayed rows are counted, so a collapsed filter section gets the small height, in step
    // with updateResetButton(), which hides the button then.
    if (section == FilterSection && !indexPathsForSection(FilterSection).isEmpty())
        return kResetFooterHeight;
    return kNoFooterHeight;
}

void MZRSideMenuTableViewController_iPad::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    if (indexPath.section() == SubcategorySection) {
        if (m_delegate)
            m_delegate->didSelectSubcategory(*this, dataSource()->objectForIndexPath(indexPath));
        // Subcategories end here: the delegate gets the row's object, and no picker opens.
        return;
    }
    // The cell itself is needed, for its scope identifier and as the popover's anchor. If the
    // table has no filter cell at this path, the cast gives null and the tap does nothing.
    if (auto* cell = qobject_cast<MZRWebShopSideMenuFilterCell*>(tableView.cellForRowAtIndexPath(indexPath)))
        showFilterOptionsForScopeCell(*cell);
}
