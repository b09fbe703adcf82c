#pragma once

#include <QtGlobal>

namespace platform::ui {
class TabBarItem;
}

// A count below 1 clears the badge; any other count shows its digits.
void mzr_updateBadgeForTabBarItem(platform::ui::TabBarItem& item, qint64 value);
