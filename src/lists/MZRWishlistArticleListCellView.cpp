#include "MZRWishlistArticleListCellView.h"

#include "GVKTheming.h"
#include "MZRShopArticle.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreInfo.h"
#include "MZRUtils.h"
#include "MZRWishlistArticleListCellViewDelegate.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

using platform::ui::Button;
using platform::ui::View;

namespace {

// The separator between the buttons stops short of their top and bottom edges.
constexpr double kSeparatorInset = 8.0;
// Room on both sides of a button's title, for a finger.
constexpr double kButtonPadding = 8.0;
constexpr double kRowToButtonsGap = 6.0;

Button* makeBarButton(const QString& titleKey)
{
    auto* button = new Button(Button::ButtonType::System);
    button->setTitle(platform::localizedString(titleKey));
    setFontClass(*button, QStringLiteral("FRef"));
    return button;
}

} // namespace

MZRWishlistArticleListCellView::MZRWishlistArticleListCellView(const QRectF& frame)
    : MZRShopArticleListCellView(frame)
    , m_deleteButton(makeBarButton(QStringLiteral("wishlist_button_delete")))
    , m_addToShoppingCartButton(makeBarButton(QStringLiteral("wishlist_button_move_to_shoppingcart")))
    , m_buttonSeparator(new View)
    , m_storeAvailabilityContainer(new View)
    , m_storeAvailabilityView(MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(true))
{
    setBackgroundColorName(*m_buttonSeparator, QStringLiteral("CL2"));
    m_deleteButton->addTarget(this, [this] { deleteButtonPressed(m_deleteButton); });
    m_addToShoppingCartButton->addTarget(this, [this] { addToShoppingCartButtonPressed(m_addToShoppingCartButton); });
    m_storeAvailabilityContainer->addSubview(m_storeAvailabilityView);
    addSubview(m_storeAvailabilityContainer);
    addSubview(m_deleteButton);
    addSubview(m_buttonSeparator);
    addSubview(m_addToShoppingCartButton);
    updateConstraints();
}

MZRWishlistArticleListCellView::~MZRWishlistArticleListCellView()
{
    setDelegate(nullptr);
}

MZRWishlistArticleListCellView* MZRWishlistArticleListCellView::shopArticleListCellView()
{
    const QSizeF size = MZRUtils::isDeviceiPad() ? QSizeF(384, 213) : QSizeF(320, 198);
    return new MZRWishlistArticleListCellView(QRectF(QPointF(0, 0), size));
}

void MZRWishlistArticleListCellView::updateConstraints()
{
    MZRShopArticleListCellView::updateConstraints();
    const bool pad = MZRUtils::isDeviceiPad();
    m_horizontalDynamicLayoutConstraints = pad ? 20 : 10;
    m_verticlaDynamicLayoutConstraints = pad ? 23 : 12;
    setNeedsLayout();
}

void MZRWishlistArticleListCellView::updateAvailability()
{
    const bool shown = article() && article()->shopType() == MZRShopTypeBooks && MZRStoreInfo::selectedStore();
    if (m_storeAvailabilityContainer->isHidden() == !shown)
        return;
    m_storeAvailabilityContainer->setHidden(!shown);
    // The row's texts get the room back, or give it up.
    setNeedsLayout();
    layoutIfNeeded();
}

uint MZRWishlistArticleListCellView::availability() const
{
    return m_storeAvailabilityView->storeAvailability();
}

void MZRWishlistArticleListCellView::setAvailability(uint availability)
{
    m_storeAvailabilityView->setStoreAvailability(availability);
}

void MZRWishlistArticleListCellView::setAvailabilityText(const QString& text)
{
    m_storeAvailabilityView->setAvailabilityText(text);
}

void MZRWishlistArticleListCellView::toggleShoppingButtonVisibility()
{
    const bool buyable = article() && article()->isPurchasableable();
    if (m_addToShoppingCartButton->isHidden() == !buyable)
        return;
    m_addToShoppingCartButton->setHidden(!buyable);
    m_buttonSeparator->setHidden(!buyable);
    // The remove button moves to the edge, or back.
    setNeedsLayout();
}

void MZRWishlistArticleListCellView::deleteButtonPressed(Button* sender)
{
    Q_UNUSED(sender);
    if (m_wishlistCellDelegate)
        m_wishlistCellDelegate->wishlistArticleListCellViewDidPressDeleteButton(*this);
}

void MZRWishlistArticleListCellView::addToShoppingCartButtonPressed(Button* sender)
{
    Q_UNUSED(sender);
    if (m_wishlistCellDelegate)
        m_wishlistCellDelegate->wishlistArticleListCellViewDidPressAddToShoppingCartButton(*this);
}

double MZRWishlistArticleListCellView::buttonsWidth() const
{
    const auto width = [](const Button* button) {
        return button->isHidden() ? 0.0 : std::ceil(button->sizeThatFits(QSizeF(0, 0)).width()) + 2 * kButtonPadding;
    };
    const double cart = width(m_addToShoppingCartButton);
    return width(m_deleteButton) + (cart > 0 ? 1 + cart : 0);
}

double MZRWishlistArticleListCellView::availabilityRowWidth() const
{
    const double buttons = buttonsWidth();
    return std::max(0.0, bounds().width() - 2 * m_horizontalDynamicLayoutConstraints - buttons
                             - (buttons > 0 ? kRowToButtonsGap : 0));
}

double MZRWishlistArticleListCellView::availabilityRowHeight() const
{
    return std::ceil(m_storeAvailabilityView->sizeThatFits(QSizeF(availabilityRowWidth(), 0)).height());
}

double MZRWishlistArticleListCellView::bottomBarHeight() const
{
    return std::max(kButtonHeight, m_storeAvailabilityContainer->isHidden() ? 0.0 : availabilityRowHeight());
}

double MZRWishlistArticleListCellView::bottomAreaHeight() const
{
    return bottomBarHeight() + m_verticlaDynamicLayoutConstraints;
}

void MZRWishlistArticleListCellView::layoutSubviews()
{
    MZRShopArticleListCellView::layoutSubviews();
    // The bottom bar: the availability row on the left, the buttons on the right, both
    // on the bar's bottom edge, which keeps the device's spacing to the row's edges.
    const QRectF box = bounds();
    const double inset = m_horizontalDynamicLayoutConstraints;
    const double barHeight = bottomBarHeight();
    const double barBottom = box.height() - m_verticlaDynamicLayoutConstraints;
    const double buttonTop = barBottom - kButtonHeight;

    double right = box.width() - inset;
    if (!m_addToShoppingCartButton->isHidden()) {
        const double width = std::ceil(m_addToShoppingCartButton->sizeThatFits(QSizeF(0, 0)).width()) + 2 * kButtonPadding;
        m_addToShoppingCartButton->setFrame(QRectF(right - width, buttonTop, width, kButtonHeight));
        right -= width + 1;
        m_buttonSeparator->setFrame(QRectF(right, buttonTop + kSeparatorInset, 1, kButtonHeight - 2 * kSeparatorInset));
    }
    const double deleteWidth = std::ceil(m_deleteButton->sizeThatFits(QSizeF(0, 0)).width()) + 2 * kButtonPadding;
    m_deleteButton->setFrame(QRectF(right - deleteWidth, buttonTop, deleteWidth, kButtonHeight));

    // The row hangs from the container's top and may end above its bottom.
    const double rowHeight = availabilityRowHeight();
    m_storeAvailabilityContainer->setFrame(QRectF(inset, barBottom - barHeight, availabilityRowWidth(), barHeight));
    m_storeAvailabilityView->setFrame(
        QRectF(0, std::max(0.0, barHeight - rowHeight) / 2, m_storeAvailabilityContainer->bounds().width(), rowHeight));
}
