#include "MZRShoppingCartBarButtonItem.h"

#include "MZRArticleList.h"

#include "ui/Button.h"
#include "ui/Image.h"

MZRShoppingCartBarButtonItem* MZRShoppingCartBarButtonItem::shoppingCartBarButtonItemWithTarget(std::function<void()> action,
                                                                                                 QObject* parent)
{
    const platform::ui::Image image = platform::ui::Image::imageNamed(QStringLiteral("nb_cart"));
    auto* button = new platform::ui::Button(platform::ui::Button::ButtonType::Custom, QRectF(QPointF(), image.size()));
    // Drawn in the bar's tint: white on the app's dark bar, the sheet bar's colour on the
    // light bar of a screen pushed inside a sheet.
    button->setImage(image.withRenderingMode(platform::ui::Image::RenderingMode::AlwaysTemplate));
    QObject::connect(button, &platform::ui::Button::touchDown, button, std::move(action));
    return new MZRShoppingCartBarButtonItem(button, parent);
}

MZRShoppingCartBarButtonItem::MZRShoppingCartBarButtonItem(platform::ui::View* customView, QObject* parent)
    : BarButtonItem(customView, parent)
{
    // Ends with this item (the receiver), or with the cart when the shared lists are renewed.
    MZRArticleList::defaultShoppingCart().observeContentCount(this, [this](quint64 count) { updateWithItemsCount(count); });
}

void MZRShoppingCartBarButtonItem::updateWithItemsCount(quint64 count)
{
    if (count == 0) {
        setBadgeText(QString());
        return;
    }
    setBadgeText(QString::number(count));
    setBadgeOrigin(QPointF(kBadgeOriginX, kBadgeOriginY));
}
