/*
 * Shows the title, back button and bar button items of two navigation items. setItems() follows
 * their changed() signals, itemsChanged() brings the title and back button up to date and asks for
 * a layout, and layoutSubviews() places the item views from both edges inwards and gives the title
 * the room between. Those views are borrowed from the items: m_itemViews remembers the ones placed
 * last, and releaseViews() takes out those that a new layout no longer uses.
 */
#include "ui/NavigationBar.h"

#include "ui/AppearanceKeys.h"
#include "ui/BarButton.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

#include "foundation/Device.h"

#include <QPainter>

#include <algorithm>

namespace {

// The back chevron, 12 x 21 points, drawn once; a template that takes the button's tint.
platform::ui::Image backArrowImage()
{
    static const platform::ui::Image arrow = [] {
        constexpr int kScale = 3;
        QImage image(12 * kScale, 21 * kScale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 3 * kScale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The ends lie 1.5 points inside the top and bottom, half the pen's width of 3, so the
        // round caps just fit: 1.5 - 1.5 = 0 and 19.5 + 1.5 = 21.
        painter.drawPolyline(QPolygonF{QPointF(10.0 * kScale, 1.5 * kScale), QPointF(2.0 * kScale, 10.5 * kScale),
                                       QPointF(10.0 * kScale, 19.5 * kScale)});
        painter.end();
        return platform::ui::Image(image, kScale, platform::ui::Image::RenderingMode::AlwaysTemplate);
    }();
    return arrow;
}

} // namespace

namespace platform::ui {

namespace {
constexpr double kTitleMargin = 8;
constexpr double kBackArrowToTitle = 6;
} // namespace

NavigationBar::NavigationBar(const QRectF& frame) : View(frame)
{
    applyBarTint(Color::fromWhite(0.97f));
    m_titleLabel = new Label;
    m_titleLabel->setFont(Font::boldSystemFontOfSize(17));
    m_titleLabel->setTextAlignment(Label::TextAlignment::Center);
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
    m_backButton = new BarButton;
    // A long back title (a person's name, a category) keeps its beginning, which says where
    // it leads.
    m_backButton->titleLabel()->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    m_backButton->setHidden(true);
    addSubview(m_backButton);
}

NavigationBar::~NavigationBar()
{
    // The items own their views and may show them again elsewhere.
    releaseViews({});
}

void NavigationBar::setItems(NavigationItem* topItem, NavigationItem* backItem)
{
    // An item that stays keeps its connection. itemsChanged() below runs in either case, so
    // passing the same items again still refreshes the bar.
    if (topItem != m_topItem) {
        disconnect(m_topConnection);
        m_topItem = topItem;
        if (topItem)
            m_topConnection = connect(topItem, &NavigationItem::changed, this, &NavigationBar::itemsChanged);
    }
    if (backItem != m_backItem) {
        disconnect(m_backConnection);
        m_backItem = backItem;
        if (backItem)
            m_backConnection = connect(backItem, &NavigationItem::changed, this, &NavigationBar::itemsChanged);
    }
    itemsChanged();
}

NavigationItem* NavigationBar::topItem() const { return m_topItem.data(); }

NavigationItem* NavigationBar::backItem() const { return m_backItem.data(); }

void NavigationBar::itemsChanged()
{
    m_titleLabel->setText(m_topItem ? m_topItem->title() : QString());
    // A left item of the top item takes the back button's place; layoutSubviews() tests for the
    // left item first and for this hidden state second.
    const bool showsBack = m_backItem && !(m_topItem && m_topItem->leftBarButtonItem());
    m_backButton->setHidden(!showsBack);
    if (showsBack) {
        BarButtonItem* back = m_backItem->backBarButtonItem();
        QString title = back ? back->title() : m_backItem->title();
        // An explicit back item without a title shows the arrow alone.
        const bool arrowOnly = back && title.isEmpty();
        // Without an explicit back item the previous item's title is used, and kDefaultBackTitle
        // if that is empty. An explicit item's own title goes first.
        m_backButton->setTitle(arrowOnly ? QString() : title.isEmpty() ? kDefaultBackTitle : title);
        // The arrow tells a back button from a title; its text, if any, follows it.
        m_backButton->setImage(backArrowImage());
        const double gap = arrowOnly ? 0 : kBackArrowToTitle;
        // With a gap of 6, the insets of 6 and -6 shift the title right without narrowing it, and
        // the right content inset grows from 8 to 14 to make room for the shift. The arrow alone
        // has a gap of 0 and 8 points on both sides.
        m_backButton->setTitleEdgeInsets(QMarginsF(gap, 0, -gap, 0));
        m_backButton->setContentEdgeInsets(QMarginsF(8, 0, 8 + gap, 0));
        // An explicit tint of the back item colours the back button; without one the
        // button keeps what the bar and the appearance give it.
        static const QString kTintFromItem = QStringLiteral("platform.ui.backTintFromItem");
        if (back && back->tintColor().isValid()) {
            m_backButton->setTintColor(back->tintColor());
            m_backButton->setAssociatedValue(kTintFromItem, true);
        } else if (m_backButton->associatedValue(kTintFromItem).toBool()) {
            // Reached only when the present tint was marked as coming from an item, so a tint from
            // elsewhere is not wiped when the back item has none.
            m_backButton->setTintColor(Color());
            m_backButton->setAssociatedValue(kTintFromItem, false);
        }
    }
    setNeedsLayout();
}

BarButton* NavigationBar::rightButton() const
{
    // Spaces and custom views have no bar button to give; the cast also yields nullptr for a view
    // of another class.
    BarButtonItem* outermost = m_topItem ? m_topItem->rightBarButtonItem() : nullptr;
    if (!outermost || outermost->isFixedSpace() || outermost->customView())
        return nullptr;
    return qobject_cast<BarButton*>(outermost->view());
}

void NavigationBar::setTranslucent(bool translucent)
{
    if (translucent == m_translucent)
        return;
    m_translucent = translucent;
    update();
    Q_EMIT translucentChanged(translucent);
}

void NavigationBar::setBarTintColor(const Color& color)
{
    noteExplicitlySet(appearance::kBarTintColorKey);
    applyBarTint(color);
}

// Shared by the constructor, the setter and applyAppearanceValue(). Only the setter notes the
// colour as explicitly set, so neither the default nor an appearance value counts as such.
void NavigationBar::applyBarTint(const Color& color)
{
    m_barTintColor = color;
    setBackgroundColor(color);
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes)
{
    noteExplicitlySet(appearance::kTitleTextAttributesKey);
    applyTitleTextAttributes(attributes);
}

void NavigationBar::applyTitleTextAttributes(const TextAttributes& attributes)
{
    m_titleTextAttributes = attributes;
    // An attribute that is missing or unusable leaves the label's present colour or font alone. A
    // new font changes the title's width, hence the layout at the end.
    const Color color = Color::fromVariant(attributes.value(kForegroundColorAttributeName));
    if (color.isValid())
        m_titleLabel->setTextColor(color);
    const QVariant font = attributes.value(kFontAttributeName);
    if (font.canConvert<Font>())
        m_titleLabel->setFont(font.value<Font>());
    setNeedsLayout();
}

Image NavigationBar::backgroundImage(BarMetrics metrics) const
{
    return metrics == BarMetrics::Compact ? m_backgroundImageCompact : m_backgroundImage;
}

void NavigationBar::setBackgroundImage(const Image& image, BarMetrics metrics)
{
    const bool compact = metrics == BarMetrics::Compact;
    noteExplicitlySet(compact ? appearance::kBackgroundImageCompactKey : appearance::kBackgroundImageKey);
    (compact ? m_backgroundImageCompact : m_backgroundImage) = image;
    update();
}

QSizeF NavigationBar::sizeThatFits(const QSizeF& size) const { return QSizeF(size.width(), kHeight); }

void NavigationBar::layoutSubviews()
{
    const QRectF area = bounds();
    // Caps a button measured by its title, at about 107 points on a bar of 320, so that a long one
    // leaves room for the title. An item with a width of its own and a custom view are not capped.
    const double buttonLimit = area.width() / 3;
    QList<View*> shown;

    // One item's view at `edge`, growing away from it (leftwards when fromRight).
    const auto place = [&](BarButtonItem* item, double& edge, bool fromRight) {
        // A space has no view and just moves the edge for the item after it.
        if (item->isFixedSpace()) {
            edge += fromRight ? -item->width() : item->width();
            return;
        }
        View* view = item->view();
        if (!view)
            return;
        if (view->superview() != this)
            addSubview(view);
        view->setHidden(false);
        QRectF frame;
        if (item->customView()) {
            // A custom view keeps the size it already has and is measured only when that is empty.
            // It is centred vertically, whereas a button fills the bar's height.
            QSizeF size = view->frame().size();
            if (size.isEmpty())
                size = view->sizeThatFits(area.size());
            const double x = fromRight ? edge - kCustomViewMargin - size.width() : edge + kCustomViewMargin;
            frame = QRectF(x, area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
        } else {
            const double width = item->width() > 0 ? item->width()
                                                   : std::min(view->sizeThatFits(area.size()).width(), buttonLimit);
            frame = QRectF(fromRight ? edge - width : edge, area.top(), width, area.height());
        }
        view->setFrame(frame);
        // edge is the caller's variable, so the next item starts where this one ends: from 320, a
        // 50-point button on the right leaves the edge at 270.
        edge = fromRight ? frame.left() : frame.right();
        shown.append(view);
        // The badge is a sibling of the item's view, placed relative to its top left corner and
        // raised above it. Listing it in shown lets releaseViews() remove it when its item goes.
        if (Label* badge = item->badgeLabel()) {
            if (badge->superview() != this)
                addSubview(badge);
            badge->setFrame(QRectF(frame.topLeft() + item->badgeOrigin(), badge->frame().size()));
            bringSubviewToFront(badge);
            shown.append(badge);
        }
    };

    double right = area.right();
    if (m_topItem) {
        // The first item in the list lies outermost, the following ones further in.
        for (BarButtonItem* item : m_topItem->rightBarButtonItems())
            place(item, right, true);
    }
    double left = area.left();
    if (BarButtonItem* item = m_topItem ? m_topItem->leftBarButtonItem() : nullptr) {
        place(item, left, false);
    } else if (!m_backButton->isHidden()) {
        const double width = std::min(m_backButton->sizeThatFits(area.size()).width(), buttonLimit);
        m_backButton->setFrame(QRectF(left, area.top(), width, area.height()));
        left += width;
    }

    // Centred on the bar where the items leave room, else pushed aside by them.
    const double regionLeft = left + kTitleMargin;
    // Buttons that meet or overlap leave a region of width 0, not a negative one; std::clamp below
    // needs a lower bound that is not above the upper one.
    const double regionRight = std::max(regionLeft, right - kTitleMargin);
    View* titleView = m_topItem ? m_topItem->titleView() : nullptr;
    m_titleLabel->setHidden(titleView != nullptr);
    if (titleView) {
        if (titleView->superview() != this)
            addSubview(titleView);
        titleView->setHidden(false);
        const QSizeF room(regionRight - regionLeft, area.height());
        const QSizeF own = titleView->sizeThatFits(room);
        // A title view that reports no width or height gets the whole room in that direction; a
        // larger one is cut to the room.
        const double width = own.width() > 0 ? std::min(own.width(), room.width()) : room.width();
        const double height = own.height() > 0 ? std::min(own.height(), room.height()) : room.height();
        const double x = std::clamp(area.center().x() - width / 2, regionLeft, regionRight - width);
        titleView->setFrame(QRectF(x, area.top() + (area.height() - height) / 2, width, height));
        shown.append(titleView);
        // This path returns early and so has to release the unused views itself.
        releaseViews(shown);
        return;
    }
    const double width = std::min(m_titleLabel->sizeThatFits(area.size()).width(), regionRight - regionLeft);
    // With items ending at 100 and 300 on a 320-point bar, the region runs from 108 to 292. A
    // 120-point title would be centred at x = 100 and is pushed to 108; one of 80 points stays
    // centred at 120.
    const double x = std::clamp(area.center().x() - width / 2, regionLeft, regionRight - width);
    m_titleLabel->setFrame(QRectF(x, area.top(), width, area.height()));
    releaseViews(shown);
}

void NavigationBar::releaseViews(const QList<View*>& keep)
{
    for (const QPointer<View>& view : std::as_const(m_itemViews)) {
        // A view that has meanwhile moved to another superview, such as another bar, is left
        // there. The weak pointers cover views deleted since the last layout.
        if (view && view->superview() == this && !keep.contains(view.data()))
            view->removeFromSuperview();
    }
    m_itemViews.clear();
    for (View* view : keep)
        m_itemViews.append(view);
}

void NavigationBar::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    const QRectF area = bounds();
    // The compact image needs both landscape and an image set for it; otherwise the regular one is
    // used. If that is null too, just the line below is painted here.
    const Image& background =
        Device::isLandscape() && !m_backgroundImageCompact.isNull() ? m_backgroundImageCompact : m_backgroundImage;
    if (!background.isNull())
        background.draw(painter, area);
    // Painted last, so the half-point line at the bottom stays visible over a background image.
    painter.fillRect(QRectF(area.left(), area.bottom() - 0.5, area.width(), 0.5), QColor(0, 0, 0, 60));
}

bool NavigationBar::applyAppearanceValue(const QString& key, const QVariant& value)
{
    if (key == appearance::kBarTintColorKey) {
        applyBarTint(Color::fromVariant(value));
        return true;
    }
    if (key == appearance::kBackgroundImageKey || key == appearance::kBackgroundImageCompactKey) {
        (key == appearance::kBackgroundImageKey ? m_backgroundImage : m_backgroundImageCompact) = value.value<Image>();
        update();
        return true;
    }
    if (key == appearance::kTitleTextAttributesKey) {
        applyTitleTextAttributes(value.toMap());
        return true;
    }
    // Keys that the bar does not handle itself are left to View, whose result says whether the
    // value was taken.
    return View::applyAppearanceValue(key, value);
}

} // namespace platform::ui
