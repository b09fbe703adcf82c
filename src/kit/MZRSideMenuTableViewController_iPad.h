#pragma once

#include "MZRBaseTableViewController.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class MZRFilter;
class MZRScopeButton;
class MZRSimpleOptionsTableViewController;
class MZRSortOption;
class MZRWebShopSideMenuFilterCell;
class MZRWebShopSideMenuTableViewControllerDelegate;

// The table in the side panel of a tablet side-menu screen, base of every tablet side
// menu. It owns no data: the subclass hands it filters, subcategories, sort options and
// the hit count, and it tells its delegate every choice the user makes. The sort and
// the filter pickers are option lists in popovers that close half a second after a
// choice, so the user sees the new check mark first.
class MZRSideMenuTableViewController_iPad : public MZRBaseTableViewController {
    Q_OBJECT

public:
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

    // Opens the sort picker; made on first use.
    MZRScopeButton* sortOptionsButton();

    // Touches on or off; the alpha fades to 1.0 or 0.5 in 0.25 s.
    void setEnabled(bool enabled);
    // The button's title is the active sort option's name; hidden without sort options.
    void updateSortOptionsButton();
    virtual void updateResetButton();

    // The base updates the sort button and tells the delegate; subclasses store the
    // value first.
    virtual void activeSortOptionChanged(const QString& parameterValue);

    void showSortOptions();
    // The picker of the first filter whose parameter name is the cell's scope identifier.
    void showFilterOptionsForScopeCell(MZRWebShopSideMenuFilterCell& cell);
    // The picker on screen, until its popover closes.
    MZRSimpleOptionsTableViewController* presentedPicker() const;

private:
    void presentPicker(MZRSimpleOptionsTableViewController* picker, platform::ui::View* sourceView,
                       const QRectF& sourceRect, int arrowDirections);
    // Closes exactly this picker's popover, if it is still up.
    static void closePicker(QPointer<MZRSimpleOptionsTableViewController> picker);

    MZRWebShopSideMenuTableViewControllerDelegate* m_delegate = nullptr;
    std::vector<std::shared_ptr<MZRFilter>> m_filters;
    std::vector<std::shared_ptr<MZRSortOption>> m_sortOptions;
    QHash<QString, QString> m_currentFilterOptions;
    QPointer<MZRScopeButton> m_sortOptionsButton;
};
