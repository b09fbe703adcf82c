#pragma once

#include "ui/NavigationBar.h"

// The light bar of every option sheet and form sheet: no background image, the theme's
// bar tint and title look, always 44 points high.
class MZROptionsNavigationBar : public platform::ui::NavigationBar {
    Q_OBJECT

public:
    explicit MZROptionsNavigationBar(const QRectF& frame = QRectF());

    // The bar's current width, 44 high, whatever is asked.
    QSizeF sizeThatFits(const QSizeF& size) const override;
};
