/*
 * Sets the bar's look once, in the constructor, and fixes its height through sizeThatFits.
 */
#include "MZROptionsNavigationBar.h"

#include "GVKTheming.h"

using platform::ui::NavigationBar;

MZROptionsNavigationBar::MZROptionsNavigationBar(const QRectF& frame) : NavigationBar(frame)
{
    // Set here, so the app-wide bar pattern never reaches this bar.
    setBackgroundImage(platform::ui::Image(), BarMetrics::Default);
    // Both metrics are set, so the compact bar has no pattern either.
    setBackgroundImage(platform::ui::Image(), BarMetrics::Compact);
    setBarTintColor(gvk_colorWithName(QStringLiteral("CSf4")));
    platform::ui::TextAttributes title;
    title.insert(platform::ui::kFontAttributeName, QVariant::fromValue(gvk_fontWithName(QStringLiteral("FRbLa"))));
    title.insert(platform::ui::kForegroundColorAttributeName, gvk_colorWithName(QStringLiteral("CP")).toVariant());
    setTitleTextAttributes(title);
    setTintColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
}

QSizeF MZROptionsNavigationBar::sizeThatFits(const QSizeF& size) const
{
    Q_UNUSED(size);
    // With a frame 320 wide, a request for 500 by 100 still gives 320 by 44.
    return QSizeF(frame().width(), kHeight);
}
