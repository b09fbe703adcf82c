#pragma once

#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"

#include <QPointer>

class MZRKitSampleSideMenuTable;

namespace platform::ui {
class Label;
}

// Developer builds: a side-menu screen with a sample menu beside a line of text that names
// the last choice, opened with `--screen MZRKitSampleSideMenu --idiom pad`. A filter
// choice reloads the menu a moment later, as a finished page would.
class MZRKitSampleSideMenu : public MZRSideMenuContainerViewController_iPad,
                             public MZRWebShopSideMenuTableViewControllerDelegate,
                             public MZRContentInsetsHook {
    Q_OBJECT

public:
    explicit MZRKitSampleSideMenu(QObject* parent = nullptr);
    ~MZRKitSampleSideMenu() override;

    // Panel and content keep clear of the bars.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    void didChangeSortOption(MZRSideMenuTableViewController_iPad& controller, const QString& sortOption) override;
    void pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller, bool pinned) override;
    void layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller, uint state) override;
    void didChangeFilterOptions(MZRSideMenuTableViewController_iPad& controller,
                                const std::optional<QHash<QString, QString>>& filterOptions) override;
    void didSelectSubcategory(MZRSideMenuTableViewController_iPad& controller, const QVariant& subcategory) override;

protected:
    void viewDidLoad() override;

private:
    void showResult(const QString& text);

    QPointer<MZRKitSampleSideMenuTable> m_menu;
    QPointer<platform::ui::Label> m_result;
};
