/*
 * Turns a signed count into a tab's badge text.
 */
#include "MZRTabBarItemAdditions.h"

#include "ui/TabBarItem.h"

void mzr_updateBadgeForTabBarItem(platform::ui::TabBarItem& item, qint64 value)
{
    item.setBadgeValue(value < 1 ? QString() : QString::number(value));
}
