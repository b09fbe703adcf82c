/*
 * Holds the title, image, width, tint and badge of one bar entry and turns them into a view on
 * demand. view() makes the button on first use and fills it from the stored values; later changes
 * to title, image, enabled state or tint also reach that button. A tap on it runs the action
 * through trigger(). Title, image, width and badge changes emit changed() last, once the button or
 * badge is up to date, so a listener can measure it.
 */
#include "ui/BarButtonItem.h"

#include "ui/BarButton.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/View.h"

#include "foundation/LocalizedStrings.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

BarButtonItem::BarButtonItem(const QString& title, Action action, QObject* parent)
    : QObject(parent), m_title(title), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const Image& image, Style style, Action action, QObject* parent)
    : QObject(parent), m_style(style), m_image(image), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(SystemItem systemItem, Action action, QObject* parent)
    : QObject(parent), m_systemItem(systemItem), m_action(std::move(action))
{
    if (systemItem == SystemItem::Stop)
        m_image = stopGlyph();
    if (systemItem == SystemItem::Done) {
        // The system's words, in the app's language where its texts have them.
        m_title = localizedString(QStringLiteral("Done"));
        m_style = Style::Done;
    }
    if (systemItem == SystemItem::Cancel)
        m_title = localizedString(QStringLiteral("Cancel"));
}

BarButtonItem::BarButtonItem(View* customView, QObject* parent) : QObject(parent), m_customView(customView) {}

BarButtonItem* BarButtonItem::fixedSpace(double width, QObject* parent)
{
    // view() gives null for such an item, so the stored width is all a bar has to go on.
    auto* item = new BarButtonItem(SystemItem::FixedSpace, {}, parent);
    item->m_width = width;
    return item;
}

BarButtonItem::~BarButtonItem()
{
    // If one of these views was deleted earlier, say by a parent widget, its QPointer is null and
    // deleting null does nothing.
    delete m_customView.data();
    delete m_button.data();
    delete m_badgeLabel.data();
}

void BarButtonItem::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    updateButton();
    Q_EMIT changed();
}

void BarButtonItem::setImage(const Image& image)
{
    m_image = image;
    updateButton();
    Q_EMIT changed();
}

void BarButtonItem::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT changed();
}

void BarButtonItem::trigger()
{
    if (!m_enabled)
        return;
    if (Action action = m_action)
        action();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_button)
        m_button->setEnabled(enabled);
}

void BarButtonItem::setTintColor(const Color& color)
{
    m_tintColor = color;
    // Asking for view() makes the button here if there is none yet. A custom view gets the colour
    // too.
    if (View* shown = isFixedSpace() ? nullptr : view(); shown && color.isValid())
        shown->setTintColor(color);
}

void BarButtonItem::setBadgeText(const QString& text)
{
    if (text == m_badgeText)
        return;
    m_badgeText = text;
    updateBadge();
}

void BarButtonItem::setBadgeOrigin(const QPointF& origin)
{
    m_badgeOrigin = origin;
    updateBadge();
}

View* BarButtonItem::view()
{
    if (m_customView || isFixedSpace())
        return m_customView.data();
    if (!m_button) {
        m_button = new BarButton;
        // Values set before the first use were only stored, so the new button has to be given them
        // here.
        m_button->setEnabled(m_enabled);
        if (m_tintColor.isValid())
            m_button->setTintColor(m_tintColor);
        connect(m_button, &Button::tapped, this, &BarButtonItem::trigger);
        updateButton();
    }
    return m_button.data();
}

void BarButtonItem::updateButton()
{
    if (!m_button)
        return;
    // An image wins over the title: with both set the button shows the image alone, and the title
    // returns once the image is null.
    m_button->setTitle(m_image.isNull() ? m_title : QString());
    m_button->setImage(m_image);
    m_button->sizeToFit();
}

void BarButtonItem::updateBadge()
{
    if (m_badgeText.isEmpty()) {
        // Deleting the label also clears the QPointer, so badgeLabel() gives null and a later text
        // makes a new pill.
        delete m_badgeLabel.data();
    } else {
        if (!m_badgeLabel) {
            m_badgeLabel = new Label;
            m_badgeLabel->setFont(Font::boldSystemFontOfSize(11));
            m_badgeLabel->setTextColor(Color::whiteColor());
            m_badgeLabel->setBackgroundColor(Color(0.86f, 0.16f, 0.16f));
            m_badgeLabel->setTextAlignment(Label::TextAlignment::Center);
            // Half the height of 18 gives a radius of 9, so the ends are half circles.
            m_badgeLabel->setCornerRadius(kBadgeHeight / 2);
            m_badgeLabel->setClipsToBounds(true);
            m_badgeLabel->setUserInteractionEnabled(false);
        }
        m_badgeLabel->setText(m_badgeText);
        const double textWidth = m_badgeLabel->sizeThatFits(QSizeF(200, kBadgeHeight)).width();
        // The pill keeps its top-left corner and gets 10 points beyond its text, but is never
        // narrower than it is high: a text width of 6 gives 18, a width of 20 gives 30.
        m_badgeLabel->setFrame(QRectF(m_badgeLabel->frame().topLeft(),
                                      QSizeF(std::max(kBadgeHeight, textWidth + 10), kBadgeHeight)));
    }
    Q_EMIT changed();
}

Image BarButtonItem::stopGlyph()
{
    constexpr double kSize = 22;
    constexpr double kScale = 2;
    // 22 points at 2 pixels each give a bitmap of 44 x 44; the painter's scale lets the lines
    // below be given in points.
    QImage image(int(kSize * kScale), int(kSize * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 5), QPointF(17, 17));
    painter.drawLine(QPointF(17, 5), QPointF(5, 17));
    painter.end();
    // As a template the image supplies the shape and the tint its colour, so the pen's black is
    // not what shows in a bar.
    return Image(image, kScale, Image::RenderingMode::AlwaysTemplate);
}

} // namespace platform::ui
