#pragma once

#include "ui/NavigationBar.h"

// The bar of the linked-articles search: no background images, the theme's "CSf6" as
// its tint, not translucent.
class MZRMorvinNextSarchNavigationBar : public platform::ui::NavigationBar {
    Q_OBJECT

public:
    explicit MZRMorvinNextSarchNavigationBar(const QRectF& frame = QRectF());
};
