/*
 * Keeps titles, colours and images per control state and shows those of the current state in an
 * image view and a label. Title and image setters store a value, then updateContent() reads
 * state(), fills the two subviews and asks for layout and drawing; backgrounds are looked up in
 * drawRect(). The mouse handlers hold m_tracking from press to release and drive the highlight,
 * and a release inside emits tapped(). Whatever alters the state must run updateContent(), or the
 * subviews keep showing the former one.
 */
#include "ui/Button.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {
// How much of a system button's content shows while it is pressed or disabled.
constexpr double kSystemHighlightedAlpha = 0.2;
constexpr double kSystemDisabledAlpha = 0.35;
} // namespace

// The four single states have fixed names; a combination of flags gets its number as a suffix, so
// it has a key of its own.
QString Button::titleColorKey(ControlState state)
{
    switch (state.toInt()) {
    case Normal:
        return QStringLiteral("titleColor");
    case Highlighted:
        return QStringLiteral("titleColor.highlighted");
    case Disabled:
        return QStringLiteral("titleColor.disabled");
    case Selected:
        return QStringLiteral("titleColor.selected");
    default:
        return QStringLiteral("titleColor.%1").arg(state.toInt());
    }
}

Button::Button(ButtonType type, const QRectF& frame)
    : Button(type, new Label, frame)
{
}

Button::Button(ButtonType type, Label* titleLabel, const QRectF& frame)
    : View(frame)
    , m_type(type)
    , m_titleLabel(titleLabel)
    , m_imageView(new ImageView)
{
    m_titleLabel->setFont(Font::systemFontOfSize(15));
    m_titleLabel->setLineBreakMode(Label::LineBreakMode::TruncateMiddle);
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    updateContent();
}

// Flags combine: a selected button that is pressed reports Highlighted and Selected together.
// Disabled is read from isEnabled() each time, which is why changeEvent() has to refresh the
// content.
Button::ControlState Button::state() const
{
    ControlState state = Normal;
    if (m_highlighted)
        state |= Highlighted;
    if (!isEnabled())
        state |= Disabled;
    if (m_selected)
        state |= Selected;
    return state;
}

void Button::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    updateContent();
}

void Button::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateContent();
}

void Button::setTitle(const QString& title, ControlState state)
{
    // Screens set their buttons again each time they appear; the same title changes nothing.
    if (const auto it = m_titles.constFind(state.toInt()); it != m_titles.constEnd() && *it == title)
        return;
    m_titles.insert(state.toInt(), title);
    updateContent();
}

QString Button::titleForState(ControlState state) const
{
    const QString* title = valueForState(m_titles, state);
    return title ? *title : QString();
}

void Button::setTitleColor(const Color& color, ControlState state)
{
    noteExplicitlySet(titleColorKey(state));
    // An invalid colour takes the state's entry away, which also brings back the dimming in
    // updateContent() for a highlighted or disabled system button.
    if (color.isValid())
        m_titleColors.insert(state.toInt(), color);
    else
        m_titleColors.remove(state.toInt());
    updateContent();
}

Color Button::titleColorForState(ControlState state) const
{
    if (const Color* color = valueForState(m_titleColors, state))
        return *color;
    // With no colour found a system button takes the tint, so tintColorDidChange() has to refresh
    // the content.
    return m_type == ButtonType::System ? tintColor() : Color::whiteColor();
}

void Button::setImage(const Image& image, ControlState state)
{
    if (const auto it = m_images.constFind(state.toInt()); it != m_images.constEnd() && *it == image)
        return;
    m_images.insert(state.toInt(), image);
    updateContent();
}

Image Button::imageForState(ControlState state) const
{
    const Image* image = valueForState(m_images, state);
    return image ? *image : Image();
}

void Button::setBackgroundImage(const Image& image, ControlState state)
{
    // Backgrounds take no part in layout, so a redraw is enough.
    m_backgroundImages.insert(state.toInt(), image);
    update();
}

Image Button::backgroundImageForState(ControlState state) const
{
    const Image* image = valueForState(m_backgroundImages, state);
    return image ? *image : Image();
}

void Button::setBackgroundColorForState(const Color& color, ControlState state)
{
    if (color.isValid())
        m_backgroundColors.insert(state.toInt(), color);
    else
        m_backgroundColors.remove(state.toInt());
    update();
}

Color Button::backgroundColorForState(ControlState state) const
{
    const Color* color = valueForState(m_backgroundColors, state);
    return color ? *color : Color();
}

void Button::setContentEdgeInsets(const QMarginsF& insets)
{
    m_contentEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const QMarginsF& insets)
{
    m_imageEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const QMarginsF& insets)
{
    m_titleEdgeInsets = insets;
    setNeedsLayout();
}

QMetaObject::Connection Button::addTarget(std::function<void()> action)
{
    return connect(this, &Button::tapped, this, std::move(action));
}

QMetaObject::Connection Button::addTarget(const QObject* context, std::function<void()> action)
{
    // The connection ends when the context is destroyed, so the action may use that object. The
    // returned handle allows an earlier disconnect.
    return connect(this, &Button::tapped, context, std::move(action));
}

void Button::updateContent()
{
    const ControlState current = state();
    updateTitleLabel(current);
    m_titleLabel->setTextColor(titleColorForState(current));
    // Hidden subviews count as empty in sizeThatFits() and layoutSubviews(), so a button without a
    // title reserves no room for one.
    m_titleLabel->setHidden(m_titleLabel->text().isEmpty());

    Image image = imageForState(current);
    // A system button's images follow the tint unless they ask for another mode; the stored image
    // keeps its own mode.
    if (m_type == ButtonType::System && image.renderingMode() == Image::RenderingMode::Automatic)
        image = image.withRenderingMode(Image::RenderingMode::AlwaysTemplate);
    m_imageView->setImage(image);
    m_imageView->setHidden(image.isNull());

    if (m_type == ButtonType::System) {
        // A state with a colour of its own shows that colour instead of dimming.
        double contentAlpha = 1.0;
        // Pressed is tested before disabled. A pressed, enabled button goes to 0.2 without a
        // Highlighted colour and stays at 1.0 with one; a disabled one that is not pressed goes to
        // 0.35 unless it has a Disabled colour.
        if (m_highlighted && !m_titleColors.contains(Highlighted))
            contentAlpha = kSystemHighlightedAlpha;
        else if (!isEnabled() && !m_titleColors.contains(Disabled))
            contentAlpha = kSystemDisabledAlpha;
        m_titleLabel->setAlpha(contentAlpha);
        const bool pressedOnly = m_highlighted && isEnabled();
        // Switching off the image adjustment spares the image while pressed; the title still dims,
        // and disabling dims both.
        m_imageView->setAlpha(pressedOnly && !m_adjustsImageWhenHighlighted ? 1.0 : contentAlpha);
    }
    setNeedsLayout();
    update();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsImageWhenHighlighted = adjusts;
    updateContent();
}

void Button::updateTitleLabel(ControlState state) { m_titleLabel->setText(titleForState(state)); }

QSizeF Button::sizeThatFits(const QSizeF&) const
{
    const QSizeF imageSize = m_imageView->isHidden() ? QSizeF(0, 0) : m_imageView->sizeThatFits(QSizeF());
    const QSizeF titleSize = m_titleLabel->isHidden() ? QSizeF(0, 0) : m_titleLabel->sizeThatFits(QSizeF());
    // Image and title sit side by side, so their widths add up and the taller one sets the height:
    // an image of 20 x 20 and a title of 30 x 18 with 8 points of padding left and right give 66 x
    // 20. Image and title insets are not counted.
    return QSizeF(imageSize.width() + titleSize.width() + m_contentEdgeInsets.left() + m_contentEdgeInsets.right(),
                  std::max(imageSize.height(), titleSize.height()) + m_contentEdgeInsets.top()
                      + m_contentEdgeInsets.bottom());
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    m_contentHorizontalAlignment = alignment;
    setNeedsLayout();
}

void Button::layoutSubviews()
{
    const QRectF content = bounds().marginsRemoved(m_contentEdgeInsets);
    QSizeF imageSize = m_imageView->isHidden() ? QSizeF(0, 0) : m_imageView->sizeThatFits(QSizeF());
    // Insets larger than the bounds make the content size negative; raising it to zero first keeps
    // the image size from following it.
    imageSize = imageSize.boundedTo(content.size().expandedTo(QSizeF(0, 0)));
    QSizeF titleSize = m_titleLabel->isHidden() ? QSizeF(0, 0) : m_titleLabel->sizeThatFits(QSizeF());
    const double titleRoom =
        content.width() - imageSize.width() - m_titleEdgeInsets.left() - m_titleEdgeInsets.right();
    // The image gets its room first and the title is cut to what is left: in 100 points with an
    // image of 20, a title of 120 gets 80. The inner max keeps the upper limit from dropping below
    // the lower one, which std::clamp requires.
    titleSize.setWidth(std::clamp(titleSize.width(), 0.0, std::max(0.0, titleRoom)));

    // In 100 points, an image of 20 and a title of 40 leave 40 spare: centred content starts at
    // 20, left-aligned at 0, right-aligned at 40.
    const double spare = content.width() - imageSize.width() - titleSize.width();
    double left = content.left() + spare / 2;
    if (m_contentHorizontalAlignment == ContentHorizontalAlignment::Left)
        left = content.left();
    else if (m_contentHorizontalAlignment == ContentHorizontalAlignment::Right)
        left = content.left() + spare;
    const double middle = content.center().y();
    // Opposite insets move a subview by half their difference: left 10 and right 0 move it 5
    // points to the right.
    const auto shift = [](const QMarginsF& insets) {
        return QPointF((insets.left() - insets.right()) / 2, (insets.top() - insets.bottom()) / 2);
    };
    m_imageView->setFrame(
        QRectF(QPointF(left, middle - imageSize.height() / 2) + shift(m_imageEdgeInsets), imageSize));
    m_titleLabel->setFrame(QRectF(
        QPointF(left + imageSize.width(), middle - titleSize.height() / 2) + shift(m_titleEdgeInsets), titleSize));
}

void Button::drawRect(QPainter& painter, const QRectF&)
{
    const ControlState current = state();
    // The colour goes down first, so the background image is painted over it.
    if (const Color color = backgroundColorForState(current); color.isValid())
        painter.fillRect(bounds(), color.toQColor());
    backgroundImageForState(current).draw(painter, bounds());
}

void Button::tintColorDidChange()
{
    View::tintColorDidChange();
    updateContent();
}

bool Button::applyAppearanceValue(const QString& key, const QVariant& value)
{
    for (const ControlStateFlag state : {Normal, Highlighted, Disabled, Selected}) {
        if (key == titleColorKey(state)) {
            setTitleColor(Color::fromVariant(value), state);
            return true;
        }
    }
    return View::applyAppearanceValue(key, value);
}

bool Button::isInside(const QMouseEvent* event) const
{
    return pointInside(pointFromWidgetPosition(event->position()));
}

void Button::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        // An ignored mouse event goes on to the parent widget, in Qt's usual way.
        event->ignore();
        return;
    }
    m_tracking = true;
    setHighlighted(true);
    Q_EMIT touchDown();
}

void Button::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        event->ignore();
        return;
    }
    // Dragging out lifts the highlight and dragging back restores it; tracking goes on either way,
    // so a release inside still counts.
    setHighlighted(isInside(event));
}

void Button::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The press is over before tapped() goes out, so a handler finds the button no longer
    // highlighted.
    m_tracking = false;
    setHighlighted(false);
    if (isEnabled() && isInside(event))
        Q_EMIT tapped();
}

void Button::changeEvent(QEvent* event)
{
    View::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            // Disabling in mid-press ends the press: the later release finds no tracking and emits
            // nothing. The highlight is cleared directly because updateContent() runs below
            // anyway.
            m_tracking = false;
            m_highlighted = false;
        }
        updateContent();
    }
}

} // namespace platform::ui
