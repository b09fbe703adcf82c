/*
 * Sets the bar's whole look once, in the constructor, with an empty image for the default and the
 * compact metrics alike.
 */
#include "MZRMorvinNextSarchNavigationBar.h"

#include "GVKTheming.h"

#include "ui/Image.h"

MZRMorvinNextSarchNavigationBar::MZRMorvinNextSarchNavigationBar(const QRectF& frame) : NavigationBar(frame)
{
    setBackgroundImage(platform::ui::Image(), BarMetrics::Default);
    setBackgroundImage(platform::ui::Image(), BarMetrics::Compact);
    setBarTintColor(gvk_colorWithName(QStringLiteral("CSf6")));
    setTranslucent(false);
}
