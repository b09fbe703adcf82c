#pragma once

#include "MZRBaseTableViewControllerDelegate.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class MZRSideMenuTableViewController_iPad;

// Hears every choice made in a tablet side menu, at once. The last two notices are
// optional: the defaults do nothing.
class MZRWebShopSideMenuTableViewControllerDelegate : public MZRBaseTableViewControllerDelegate {
public:
    // The parameter value of the sort option picked.
    virtual void didChangeSortOption(MZRSideMenuTableViewController_iPad& controller, const QString& sortOption) = 0;
    // The pin button was tapped; the menu pins nothing itself.
    virtual void pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller, bool pinned) = 0;
    // 0 grid, 1 list.
    virtual void layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller, uint state) = 0;
    // Parameter name to value of every chosen filter; none after "reset all".
    virtual void didChangeFilterOptions(MZRSideMenuTableViewController_iPad& controller,
                                        const std::optional<QHash<QString, QString>>& filterOptions)
    {
        (void)controller;
        (void)filterOptions;
    }
    // The row object of the subcategory tapped.
    virtual void didSelectSubcategory(MZRSideMenuTableViewController_iPad& controller, const QVariant& subcategory)
    {
        (void)controller;
        (void)subcategory;
    }
};
