#pragma once

#include "MZRBaseTableViewController.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderViewDelegate.h"

#include "ui/Button.h"
#include "ui/Label.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <vector>

class MZRFilter;
class MZRNestedArrayTableViewDataSource;
class MZRScopeButton;
class MZRSimpleOptionsTableViewController;
class MZRSortOption;
class MZRWebShopSideMenuFilterCell;
class MZRWebShopSideMenuTableViewControllerDelegate;

// The table in the side panel of a tablet side-menu screen, base of every tablet side
// menu: a header with the grid/list toggle, the sort button, the pin button and the hit
// count; a collapsible section of filters with a "reset all" footer; a collapsible
// section of subcategories. It owns no data: the subclass hands it filters,
// subcategories, sort options and the hit count and calls reloadData(); it tells its
// delegate every choice the user makes. The sort and the filter pickers are option
// lists in popovers that close half a second after a choice, so the user sees the new
// check mark first. A filter choice greys the menu until the next reloadData().
class MZRSideMenuTableViewController_iPad : public MZRBaseTableViewController,
                                            public MZRWebShopSideMenuTableViewSectionHeaderViewDelegate {
    Q_OBJECT

public:
    enum Section : uint { FilterSection = 0, SubcategorySection = 1 };
    static constexpr double kHeaderHeight = 88;
    static constexpr double kButtonSize = 44;
    static constexpr double kRowHeight = 44;
    static constexpr double kSectionHeaderHeight = 44;
    static constexpr double kResetFooterHeight = 66;
    // A height of 0 would fall back to the table's default.
    static constexpr double kNoFooterHeight = 0.01;
    static constexpr qint64 kMaximumShownHits = 10000;

    static constexpr double kPickerCloseDelay = 0.5;
    static constexpr double kEnabledAnimationDuration = 0.25;
    static constexpr double kDisabledAlpha = 0.5;
    // The filter popover's anchor lies this far left of the filter row.
    static constexpr double kFilterPopoverAnchorOffset = 10;

    explicit MZRSideMenuTableViewController_iPad(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain, QObject* parent = nullptr);
    ~MZRSideMenuTableViewController_iPad() override;

    // Not owned; also the base table's delegate.
    MZRWebShopSideMenuTableViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRWebShopSideMenuTableViewControllerDelegate* delegate);

    // --- Data, shown with the next reloadData() ---------------------------------------
    const std::vector<std::shared_ptr<MZRFilter>>& filters() const { return m_filters; }
    void setFilters(const std::vector<std::shared_ptr<MZRFilter>>& filters) { m_filters = filters; }
    // While none were set, those of the bootstrap document's settings.
    std::vector<std::shared_ptr<MZRSortOption>> sortOptions() const;
    void setSortOptions(const std::vector<std::shared_ptr<MZRSortOption>>& options);
    // The sort option in force; every subclass answers its own.
    virtual std::shared_ptr<MZRSortOption> activeSortOption() const = 0;
    // Request parameter name to value of every filter with a chosen value.
    const QHash<QString, QString>& currentFilterOptions() const { return m_currentFilterOptions; }
    void setCurrentFilterOptions(const QHash<QString, QString>& options) { m_currentFilterOptions = options; }
    // The rows of the subcategory section (categories, as the row cell understands them).
    const QVariantList& subcategories() const { return m_subcategories; }
    void setSubcategories(const QVariantList& subcategories) { m_subcategories = subcategories; }
    qint64 totalNumberOfArticles() const { return m_totalNumberOfArticles; }
    void setTotalNumberOfArticles(qint64 total) { m_totalNumberOfArticles = total; }
    // Open state per section; initially the filters closed and the subcategories open.
    // Setting it reloads the table view; rows move between shown and set aside only
    // with reloadData().
    const QHash<uint, bool>& sectionExpandedStates() const { return m_sectionExpandedStates; }
    void setSectionExpandedStates(const QHash<uint, bool>& states);
    // Whether a section's header takes taps; initially both.
    const QHash<uint, bool>& sectionEnabledStates() const { return m_sectionEnabledStates; }
    void setSectionEnabledStates(const QHash<uint, bool>& states) { m_sectionEnabledStates = states; }
    // The rows of a closed section, set aside.
    const QHash<uint, QVariantList>& hiddenRows() const { return m_hiddenRows; }

    // Made on first use; the table view's data source: two sections of rows.
    MZRNestedArrayTableViewDataSource* dataSource();
    MZRTableViewDataSource* tableDataSource() override;
    // Replaces one section's shown rows.
    void setData(const QVariantList& rows, uint section);
    // The rows the section shows now.
    QList<platform::ui::IndexPath> indexPathsForSection(uint section);

    // Rebuilds both sections from the data, reloads the table view and enables it. It
    // does not tell the delegate about the reload.
    void reloadData() override;
    virtual bool isSectionEmpty(uint section);
    virtual QStringList titlesForSectionHeaders();

    // --- Header ---------------------------------------------------------------------
    platform::ui::Button* layoutToggleButton() const { return m_layoutToggleButton; }
    platform::ui::Button* pinButton() const { return m_pinButton; }
    platform::ui::Label* hitsLabel() const { return m_hitsLabel; }
    // Made with the first footer of the filter section.
    platform::ui::Button* resetButton() const { return m_resetButton; }
    uint layoutToggleButtonState() const { return m_layoutToggleButtonState; }
    void setLayoutToggleButtonState(uint state) { setLayoutToggleButtonState(state, false); }
    // Nothing when unchanged; the toggle is selected in state 1 (list).
    void setLayoutToggleButtonState(uint state, bool notifyDelegate);
    void updateNumberOfHitsLabel();

    // --- User actions -----------------------------------------------------------------
    void toggleLayout();
    // Flips the pin button and tells the delegate; the menu pins nothing itself.
    void pinButtonPressed();
    // Forgets every chosen filter, tells the delegate (no options) and reloads the
    // table view; the rows keep their old values until the subclass reloads the menu.
    void resetButtonPressed();
    // Opens or closes the header's section; the header has flipped its state already.
    void sectionHeaderViewTapped(MZRWebShopSideMenuTableViewSectionHeaderView& header) override;

    // Opens the sort picker; made on first use.
    MZRScopeButton* sortOptionsButton();

    // Touches on or off; the alpha fades to 1.0 or 0.5 in 0.25 s.
    void setEnabled(bool enabled);
    // The button's title is the active sort option's name; hidden without sort options.
    void updateSortOptionsButton();
    // Enabled while a chosen filter is not "any"; hidden without filters or with the
    // filter section closed.
    virtual void updateResetButton();

    // The base updates the sort button and tells the delegate; subclasses store the
    // value first.
    virtual void activeSortOptionChanged(const QString& parameterValue);

    void showSortOptions();
    // The picker of the first filter whose parameter name is the cell's scope identifier.
    void showFilterOptionsForScopeCell(MZRWebShopSideMenuFilterCell& cell);
    // The picker on screen, until its popover closes.
    MZRSimpleOptionsTableViewController* presentedPicker() const;

    // --- Table ----------------------------------------------------------------------------
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setupTableHeaderView();
    // Places the header's buttons and hit count for the header's width.
    void layoutTableHeaderView();

private:
    bool isExpanded(uint section) const { return m_sectionExpandedStates.value(section); }

    void presentPicker(MZRSimpleOptionsTableViewController* picker, platform::ui::View* sourceView,
                       const QRectF& sourceRect, int arrowDirections);
    // Closes exactly this picker's popover, if it is still up.
    static void closePicker(QPointer<MZRSimpleOptionsTableViewController> picker);

    MZRWebShopSideMenuTableViewControllerDelegate* m_delegate = nullptr;
    std::vector<std::shared_ptr<MZRFilter>> m_filters;
    std::vector<std::shared_ptr<MZRSortOption>> m_sortOptions;
    QHash<QString, QString> m_currentFilterOptions;
    QPointer<MZRScopeButton> m_sortOptionsButton;
    QVariantList m_subcategories;
    qint64 m_totalNumberOfArticles = 0;
    QHash<uint, bool> m_sectionExpandedStates{{FilterSection, false}, {SubcategorySection, true}};
    QHash<uint, bool> m_sectionEnabledStates{{FilterSection, true}, {SubcategorySection, true}};
    QHash<uint, QVariantList> m_hiddenRows;
    std::unique_ptr<MZRNestedArrayTableViewDataSource> m_dataSource;
    uint m_layoutToggleButtonState = 0;
    QPointer<platform::ui::Button> m_layoutToggleButton;
    QPointer<platform::ui::Button> m_pinButton;
    QPointer<platform::ui::Label> m_hitsLabel;
    // The table view's footer views may go with the table's reuse; made again then.
    QPointer<platform::ui::Button> m_resetButton;
};
