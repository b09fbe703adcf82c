#include "MZRWishlistArticleListCellView.h"

#include "GVKTheming.h"
#include "MZRArticleCoverImageView.h"
#include "MZRAttributedTextLabel.h"
#include "MZRShopArticle.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreInfo.h"
#include "MZRTurningImageView.h"
#include "MZRUtils.h"
#include "MZRWishlistArticleListCellViewDelegate.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewHierarchyPainting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

using platform::ui::Button;
using platform::ui::Label;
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
    , m_contentModel(new View)
    , m_checkingSpinner(new MZRTurningImageView(platform::ui::Image::imageNamed(QStringLiteral("ic_vf_pruefen"))))
{
    // The list row's views go into the content model, placed at the row's origin, so that
    // their frames are the row's own.
    setDrawsOwnContent(true);
    m_contentModel->setHidden(true);
    m_contentModel->setUserInteractionEnabled(false);
    m_contentModel->setFrame(bounds());
    for (View* view : subviews())
        m_contentModel->addSubview(view);
    addSubview(m_contentModel);

    setBackgroundColorName(*m_buttonSeparator, QStringLiteral("CL2"));
    m_deleteButton->addTarget(this, [this] { deleteButtonPressed(m_deleteButton); });
    m_addToShoppingCartButton->addTarget(this, [this] { addToShoppingCartButtonPressed(m_addToShoppingCartButton); });
    m_storeAvailabilityContainer->addSubview(m_storeAvailabilityView);
    m_contentModel->addSubview(m_storeAvailabilityContainer);
    m_contentModel->addSubview(m_buttonSeparator);
    m_checkingSpinner->setContentMode(View::ContentMode::ScaleAspectFit);
    m_checkingSpinner->setUserInteractionEnabled(false);
    m_checkingSpinner->setHidden(true);
    addSubview(m_checkingSpinner);
    addSubview(m_deleteButton);
    addSubview(m_addToShoppingCartButton);
    coverImageView()->setDelegate(this);
    updateConstraints();
    contentChanged();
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

MZRWishlistArticleListCellView::ContentChanges::ContentChanges(MZRWishlistArticleListCellView& row)
    : m_row(row)
{
    ++m_row.m_contentChangesOpen;
}

MZRWishlistArticleListCellView::ContentChanges::~ContentChanges()
{
    if (--m_row.m_contentChangesOpen == 0 && std::exchange(m_row.m_contentChangedMeanwhile, false))
        m_row.contentChanged();
}

void MZRWishlistArticleListCellView::updateAvailability()
{
    const bool shown = article() && article()->shopType() == MZRShopTypeBooks && MZRStoreInfo::selectedStore();
    if (m_storeAvailabilityContainer->isHidden() == !shown)
        return;
    const ContentChanges changes(*this);
    m_storeAvailabilityContainer->setHidden(!shown);
    // The row's texts get the room back, or give it up.
    setNeedsLayout();
    layoutIfNeeded();
    updateCheckingSpinner();
    contentChanged();
}

uint MZRWishlistArticleListCellView::availability() const
{
    return m_storeAvailabilityView->storeAvailability();
}

void MZRWishlistArticleListCellView::setAvailability(uint availability)
{
    m_storeAvailabilityView->setStoreAvailability(availability);
    // The content model's icon is never seen: its turns would only wake the clock.
    m_storeAvailabilityView->storeAvailabilityStatusImageView()->removeAllAnimations();
    m_storeAvailabilityView->layoutIfNeeded();
    updateCheckingSpinner();
    contentChanged();
}

void MZRWishlistArticleListCellView::setAvailabilityText(const QString& text)
{
    m_storeAvailabilityView->setAvailabilityText(text);
    m_storeAvailabilityView->layoutIfNeeded();
    updateCheckingSpinner();
    contentChanged();
}

void MZRWishlistArticleListCellView::setAvailability(uint availability, const QString& text)
{
    const ContentChanges changes(*this);
    setAvailability(availability);
    setAvailabilityText(text);
}

void MZRWishlistArticleListCellView::updateSubviews()
{
    // The list row lays itself out as it fills: one new name for both.
    const ContentChanges changes(*this);
    MZRShopArticleListCellView::updateSubviews();
    contentChanged();
}

void MZRWishlistArticleListCellView::coverImageViewDidFinishLoading(MZRArticleCoverImageView& coverImageView,
                                                                    bool didFinishLoading)
{
    Q_UNUSED(didFinishLoading);
    // Nothing lays the unshown cover out: the picture takes its frame here.
    coverImageView.layoutIfNeeded();
    update();
}

void MZRWishlistArticleListCellView::contentChanged()
{
    if (m_contentChangesOpen > 0) {
        m_contentChangedMeanwhile = true;
        return;
    }
    update();
    const QString text = accessibleText();
    if (text != accessibleName())
        setAccessibleName(text);
}

QString MZRWishlistArticleListCellView::accessibleText() const
{
    // Written into one text: a row's fill asks for it anew.
    QString text;
    text.reserve(256);
    const auto append = [&text](const QString& part) {
        if (part.isEmpty())
            return;
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += part;
    };
    const auto add = [&append](const Label* label) {
        if (label && !label->isHidden())
            append(label->text());
    };
    add(titleLabel());
    add(authorLabel());
    add(formatLabel());
    add(additionalFormatsLabel());
    add(publisherLabel());
    add(priceLabel());
    append(oldPriceLabel()->attributedText().string());
    add(availabilityLabel());
    if (!m_storeAvailabilityContainer->isHidden()) {
        add(m_storeAvailabilityView->storeAvailabilityTitleLabel());
        add(m_storeAvailabilityView->storeAvailabilityLabel());
    }
    return text;
}

void MZRWishlistArticleListCellView::updateCheckingSpinner()
{
    const bool checking = !m_storeAvailabilityContainer->isHidden() && m_storeAvailabilityView->showsSpinningAnimation();
    if (checking) {
        // Where the row's icon stands, in the row.
        const QRectF icon = m_storeAvailabilityView->storeAvailabilityStatusImageView()->frame().translated(
            m_storeAvailabilityContainer->frame().topLeft() + m_storeAvailabilityView->frame().topLeft());
        m_checkingSpinner->setFrame(icon);
        m_checkingSpinner->startSpinning();
    } else {
        m_checkingSpinner->stopSpinning();
    }
    if (m_checkingSpinner->isHidden() == checking)
        m_checkingSpinner->setHidden(!checking);
    // The row paints the light of a settled state; while a check runs its own icon turns
    // in the light's place.
    m_storeAvailabilityView->storeAvailabilityStatusImageView()->setHidden(checking);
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
    update();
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
    m_contentModel->setFrame(bounds());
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
    // Nothing lays out views that are never shown: the painted ones are laid out here.
    m_storeAvailabilityView->layoutIfNeeded();
    if (MZRArticleCoverImageView* cover = coverImageView())
        cover->layoutIfNeeded();
    updateCheckingSpinner();
    // Frames and texts changed with the layout: the accessible name follows the shown lines.
    contentChanged();
}

void MZRWishlistArticleListCellView::drawRect(QPainter& painter, const QRectF& rect)
{
    // Each view of the model at its place in the row's pixels, as Qt would paint it shown.
    const double scale = platform::Device::scale();
    painter.save();
    painter.scale(1 / scale, 1 / scale);
    for (View* view : m_contentModel->subviews()) {
        if (view->isHidden())
            continue;
        // Only what the repaint reaches: a turning icon or an answer repaints a small part
        // of the row. A view's subviews stay within it; only its own turn reaches out, and
        // its place in whole pixels may round past its frame.
        const QRectF reach = view->rotation() == 0 ? view->frame() : view->transformedFrame();
        if (!reach.adjusted(-1, -1, 1, 1).intersects(rect))
            continue;
        painter.save();
        painter.translate(view->pos());
        platform::ui::paintViewHierarchy(*view, painter);
        painter.restore();
    }
    painter.restore();
}

bool MZRWishlistArticleListCellView::formatsLineContains(const QPointF& point) const
{
    const Button* button = additionalFormatsButton();
    return button->isEnabled() && !button->isHidden() && button->frame().contains(point);
}

void MZRWishlistArticleListCellView::mousePressEvent(QMouseEvent* event)
{
    // The other-formats line is a button the row draws: the row takes its touches.
    m_formatsLinePressed = event->button() == Qt::LeftButton && formatsLineContains(pointFromWidgetPosition(event->position()));
    if (!m_formatsLinePressed) {
        MZRShopArticleListCellView::mousePressEvent(event);
        return;
    }
    event->accept();
}

void MZRWishlistArticleListCellView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!std::exchange(m_formatsLinePressed, false)) {
        MZRShopArticleListCellView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (formatsLineContains(pointFromWidgetPosition(event->position())))
        formatSelectorButtonPressed(additionalFormatsButton());
}
