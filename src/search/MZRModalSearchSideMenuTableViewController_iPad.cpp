/*
 * Runs one table in two modes, chosen by m_isInAfterSearchNavigation. Before a search it lists the
 * main categories in a single section from a data source of its own; after one it hands over to
 * the base class with its filter and subcategory sections. reloadData() exchanges the data source
 * and the section states, and the table callbacks test the same flag, so a change of the flag
 * needs a reloadData() to keep rows and callbacks in step. A chosen row is reported to the
 * delegate, which starts the search. While the menu is on screen it also follows the keyboard to
 * keep its rows reachable.
 */
#include "MZRModalSearchSideMenuTableViewController_iPad.h"

#include "MZRFilterElement.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRSearchDisplayViewController_iPad.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TabBarController.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

// Links two places: viewDidLoad() registers the cell class under this name, and the preselection
// data source asks for cells by it.
const QString kPreselectionCellIdentifier = QStringLiteral("MZRModalSearchPreselectionCategoryCell");

} // namespace

// An object of another type gives a null element, and the label keeps the text it had.
void MZRModalSearchPreselectionCategoryCell::prepareWithObject(const QVariant& object)
{
    if (const auto element = object.value<std::shared_ptr<MZRFilterElement>>())
        textLabel()->setText(element->name());
}

MZRModalSearchSideMenuTableViewController_iPad::MZRModalSearchSideMenuTableViewController_iPad(TableView::Style style,
                                                                                               QObject* parent)
    : MZRSideMenuTableViewController_iPad(style, parent)
{
}

MZRModalSearchSideMenuTableViewController_iPad::~MZRModalSearchSideMenuTableViewController_iPad()
{
    // The observers' functions capture this object, so they have to be gone before it is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The table may outlive this object for a moment: it must not keep a data source of ours.
    if (isViewLoaded() && tableView()->dataSource() == m_preselectionDataSource.get())
        tableView()->setDataSource(nullptr);
}

// Null when no display has been set or when it is of another class; activeSortOption() has a
// fallback for that.
MZRSearchDisplayViewController_iPad* MZRModalSearchSideMenuTableViewController_iPad::searchDisplayViewController() const
{
    return qobject_cast<MZRSearchDisplayViewController_iPad*>(m_searchDisplayViewController.data());
}

void MZRModalSearchSideMenuTableViewController_iPad::setSearchDisplayViewController(MZRSearchDisplayViewController_iPad* display)
{
    m_searchDisplayViewController = display;
}

// Built on first use from the categories known by then, so the setter and the table may come in
// either order.
MZRNestedArrayTableViewDataSource* MZRModalSearchSideMenuTableViewController_iPad::preselectionDataSource()
{
    if (!m_preselectionDataSource) {
        m_preselectionDataSource = std::make_unique<MZRNestedArrayTableViewDataSource>();
        m_preselectionDataSource->setTitlesForSections(
            {platform::localizedString(QStringLiteral("search_option_categories_title")) + QLatin1Char(':')});
        m_preselectionDataSource->setCellReuseIdentifierForSections({kPreselectionCellIdentifier});
        QVariantList rows;
        for (const auto& element : m_preselectionCategories)
            rows.append(QVariant::fromValue(element));
        // The rows are wrapped in a QVariant so that they form one section: categories a, b and c
        // give [[a, b, c]], one section of three rows. Without categories the section remains,
        // with no rows.
        m_preselectionDataSource->setDisplayData({QVariant(rows)});
    }
    return m_preselectionDataSource.get();
}

void MZRModalSearchSideMenuTableViewController_iPad::setPreselectionCategories(const Elements& categories)
{
    m_preselectionCategories = categories;
    QVariantList rows;
    for (const auto& element : categories)
        rows.append(QVariant::fromValue(element));
    preselectionDataSource()->setDisplayData({QVariant(rows)});
    // A view that is not loaded is left alone, since tableView() is of use only once it exists.
    // The table is reloaded directly, which leaves the current data source and mode unchanged.
    if (isViewLoaded())
        tableView()->reloadData();
}

// Without a display, the sort option in force for searches in general is used.
std::shared_ptr<MZRSortOption> MZRModalSearchSideMenuTableViewController_iPad::activeSortOption() const
{
    if (MZRSearchDisplayViewController_iPad* display = searchDisplayViewController())
        return display->activeSortOption();
    return MZRSortOption::activeSortOptionSearch();
}

QStringList MZRModalSearchSideMenuTableViewController_iPad::titlesForSectionHeaders()
{
    return {platform::localizedString(QStringLiteral("sidemenu_search_refine")),
            platform::localizedString(QStringLiteral("subcategories_scope_name"))};
}

// Reads the settings afresh at each call, because the menu of another level may have stored a
// different state in the meantime.
void MZRModalSearchSideMenuTableViewController_iPad::applyStoredSectionStates()
{
    MZRUserSettings settings;
    setSectionExpandedStates({{FilterSection, settings.iPadSettingsSearchSidepanelFilterOpen()},
                              {SubcategorySection, settings.iPadSettingsSearchSidepanelSubcategoriesOpen()}});
}

// The place where the mode takes effect. The view is loaded first because the table and the hits
// label are needed in both modes.
void MZRModalSearchSideMenuTableViewController_iPad::reloadData()
{
    if (!isViewLoaded())
        view();
    TableView* table = tableView();
    if (m_isInAfterSearchNavigation) {
        // The data source is exchanged before the base reloads, otherwise the table would ask the
        // category list for filter rows.
        table->setDataSource(dataSource());
        applyStoredSectionStates();
        setSectionEnabledStates({{FilterSection, true}, {SubcategorySection, true}});
        hitsLabel()->setHidden(false);
        MZRSideMenuTableViewController_iPad::reloadData();
        return;
    }
    table->setDataSource(preselectionDataSource());
    // The single section is open whatever the settings say. The stored states are not written
    // here, so they return unchanged with the next search result.
    setSectionExpandedStates({{FilterSection, true}});
    // The header shows no open/close indicator and ignores taps.
    setSectionEnabledStates({{FilterSection, false}});
    // The base reload is not called in this mode, so the sort button and the hit count are brought
    // up to date one by one.
    updateSortOptionsButton();
    updateNumberOfHitsLabel();
    hitsLabel()->setHidden(true);
    table->reloadData();
    // Nothing is pending for the main categories: a filter search the emptied field left
    // behind no longer refreshes the menu it greyed.
    setEnabled(true);
}

// Tests the member instead of calling the accessor, so a question about a section does not build
// the data source. With data [[a, b]], section 0 is not empty; section 1 lies past the end, yields
// an empty list and counts as empty.
bool MZRModalSearchSideMenuTableViewController_iPad::isSectionEmpty(uint section)
{
    if (m_isInAfterSearchNavigation)
        return MZRSideMenuTableViewController_iPad::isSectionEmpty(section);
    if (!m_preselectionDataSource)
        return false;
    return m_preselectionDataSource->displayData().value(section).toList().isEmpty();
}

// The base makes the header with its own title, and before a search just the text is replaced. A
// section without a title gets an empty text.
platform::ui::View* MZRModalSearchSideMenuTableViewController_iPad::viewForHeaderInSection(TableView& tableView, qsizetype section)
{
    platform::ui::View* view = MZRSideMenuTableViewController_iPad::viewForHeaderInSection(tableView, section);
    if (!m_isInAfterSearchNavigation)
        if (auto* header = qobject_cast<MZRWebShopSideMenuTableViewSectionHeaderView*>(view))
            header->textLabel()->setText(preselectionDataSource()->titlesForSections().value(section));
    return view;
}

platform::ui::View* MZRModalSearchSideMenuTableViewController_iPad::viewForFooterInSection(TableView& tableView, qsizetype section)
{
    if (!m_isInAfterSearchNavigation)
        return nullptr;
    return MZRSideMenuTableViewController_iPad::viewForFooterInSection(tableView, section);
}

std::optional<double> MZRModalSearchSideMenuTableViewController_iPad::heightForFooterInSection(TableView& tableView,
                                                                                                qsizetype section)
{
    if (!m_isInAfterSearchNavigation)
        return kNoFooterHeight;
    return MZRSideMenuTableViewController_iPad::heightForFooterInSection(tableView, section);
}

// The base runs first so that the tick set here is the last word. Both outcomes are set explicitly
// because a reused cell may still carry the tick of another row.
void MZRModalSearchSideMenuTableViewController_iPad::willDisplayCell(TableView& tableView, platform::ui::TableViewCell& cell,
                                                                     const IndexPath& indexPath)
{
    MZRSideMenuTableViewController_iPad::willDisplayCell(tableView, cell, indexPath);
    if (m_isInAfterSearchNavigation)
        return;
    // The tick compares pointers: it belongs to the very element that was chosen, not to one with
    // equal values. The test for a null element keeps a row without one from matching when nothing
    // has been chosen yet.
    const auto element = preselectionDataSource()->objectForIndexPath(indexPath).value<std::shared_ptr<MZRFilterElement>>();
    if (auto* row = qobject_cast<MZRBaseTableViewCell*>(&cell))
        row->setCellAccessory(element && element == m_activePreselectionCategory ? MZRBaseTableViewCell::Checkmark
                                                                                 : MZRBaseTableViewCell::None);
}

void MZRModalSearchSideMenuTableViewController_iPad::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    if (m_isInAfterSearchNavigation) {
        MZRSideMenuTableViewController_iPad::didSelectRowAtIndexPath(tableView, indexPath);
        return;
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto chosen = preselectionDataSource()->objectForIndexPath(indexPath).value<std::shared_ptr<MZRFilterElement>>();
    if (!chosen)
        return;
    // The distance from the start of the list is the row, so an old choice at position 2 is row 2
    // of section 0. At a first choice nothing is found and no tick is removed. A row that is off
    // screen may have no cell; willDisplayCell() gives it the right mark when it returns.
    const auto old = std::find(m_preselectionCategories.cbegin(), m_preselectionCategories.cend(), m_activePreselectionCategory);
    if (old != m_preselectionCategories.cend())
        if (auto* cell = qobject_cast<MZRBaseTableViewCell*>(
                tableView.cellForRowAtIndexPath(IndexPath::forRow(old - m_preselectionCategories.cbegin(), 0))))
            cell->setCellAccessory(MZRBaseTableViewCell::None);
    // Set after the old tick is removed, so tapping the same row again takes the tick away and
    // puts it back. The choice is reported in that case too.
    m_activePreselectionCategory = chosen;
    if (auto* cell = qobject_cast<MZRBaseTableViewCell*>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->setCellAccessory(MZRBaseTableViewCell::Checkmark);
    // Sent as a set of exactly one filter, the category's parameter name and value, on the same
    // path as the filters chosen after a search.
    if (MZRWebShopSideMenuTableViewControllerDelegate* listener = delegate())
        listener->didChangeFilterOptions(*this, QHash<QString, QString>{{chosen->parameterName(), chosen->parameterValue()}});
}

void MZRModalSearchSideMenuTableViewController_iPad::sectionHeaderViewTapped(MZRWebShopSideMenuTableViewSectionHeaderView& header)
{
    MZRSideMenuTableViewController_iPad::sectionHeaderViewTapped(header);
    // Read after the base has handled the tap, so that the state the tap led to is the one stored.
    const bool presented = header.sectionPresented();
    if (header.section() == FilterSection) {
        tableView()->reloadSections({qsizetype(FilterSection)}, TableView::RowAnimation::Fade);
        MZRUserSettings().setIPadSettingsSearchSidepanelFilterOpen(presented);
    } else {
        MZRUserSettings().setIPadSettingsSearchSidepanelSubcategoriesOpen(presented);
    }
}

// reloadData() loads the view before it installs the category list, so the cell class is
// registered by the time that list asks for cells.
void MZRModalSearchSideMenuTableViewController_iPad::viewDidLoad()
{
    MZRSideMenuTableViewController_iPad::viewDidLoad();
    tableView()->registerCellClass<MZRModalSearchPreselectionCategoryCell>(kPreselectionCellIdentifier);
}

void MZRModalSearchSideMenuTableViewController_iPad::viewWillAppear(bool animated)
{
    MZRSideMenuTableViewController_iPad::viewWillAppear(animated);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Removed before being added, so that two appearances without a disappearance between them do
    // not leave two observers for the same event.
    center.removeObserver(this, platform::ui::UIKeyboardDidShowNotification);
    center.removeObserver(this, platform::ui::UIKeyboardDidHideNotification);
    center.addObserver(this, platform::ui::UIKeyboardDidShowNotification,
                       [this](const platform::Notification& notification) { keyboardDidShow(notification); });
    center.addObserver(this, platform::ui::UIKeyboardDidHideNotification,
                       [this](const platform::Notification& notification) { keyboardDidHide(notification); });
    if (platform::ui::Button* pin = pinButton())
        pin->setSelected(MZRUserSettings().iPadSettingsSearchSidepanelPinned());
    // A section opened or closed on a level above meanwhile: the stored states with the rows
    // they show or set aside, or a header said open over no rows.
    if (m_isInAfterSearchNavigation)
        reloadData();
    else
        tableView()->reloadData();
}

// A menu covered by a deeper level stops following the keyboard. The two names are removed
// individually, so other observers of this object would stay.
void MZRModalSearchSideMenuTableViewController_iPad::viewWillDisappear(bool animated)
{
    MZRSideMenuTableViewController_iPad::viewWillDisappear(animated);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, platform::ui::UIKeyboardDidShowNotification);
    center.removeObserver(this, platform::ui::UIKeyboardDidHideNotification);
}

void MZRModalSearchSideMenuTableViewController_iPad::keyboardDidShow(const platform::Notification& notification)
{
    const QRectF frame = notification.userInfo.value(platform::ui::UIKeyboardFrameEndUserInfoKey).toRectF();
    const QSizeF size = MZRUtils::translateSizeToCurrentDeviceOrientation(frame.size());
    // The table base already leaves room for the mirrored tab bar, and the keyboard covers that
    // strip as well. With a bar of 49 points, a keyboard 352 high adds 303; using the full height
    // would count the bar twice.
    setInsetOffsets(QMarginsF(0, 0, 0, size.height() - platform::ui::TabBarController::kTabBarHeight));
}

// Takes back the keyboard's share by setting zero offsets, which leaves the room the base adds for
// the tab bar.
void MZRModalSearchSideMenuTableViewController_iPad::keyboardDidHide(const platform::Notification& notification)
{
    Q_UNUSED(notification);
    setInsetOffsets(QMarginsF());
}
