/*
 * Builds a row of buttons that act as one choice, and draws the outline and the dividing lines
 * around them. The selection is kept as a pointer to a button, not as an index, so it survives
 * insertions and removals of other segments; the index is worked out when asked for. Taps and
 * selection in code both end in updateColours(), but only a tap emits valueChanged. Dividers are
 * drawn from the frames that layoutSubviews() gave the buttons.
 */
#include "ui/SegmentedControl.h"

#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double kCornerRadius = 4;
constexpr double kLineWidth = 1;
constexpr double kDefaultHeight = 29;
// Applied on both sides of a title's width, but only once to its height.
constexpr double kTitlePadding = 12;

} // namespace

SegmentedControl::SegmentedControl(const QStringList& titles, const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Color::clearColor());
    // Cuts the square corners of the first and last segment's fill.
    setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    for (const QString& title : titles)
        insertSegmentWithTitle(title, numberOfSegments());
}

void SegmentedControl::insertSegmentWithTitle(const QString& title, qsizetype index, bool /*animated*/)
{
    auto* segment = new Button(Button::ButtonType::Custom);
    segment->setTitle(title);
    segment->titleLabel()->setFont(Font::systemFontOfSize(13));
    connect(segment, &Button::tapped, this, [this, segment] { segmentTapped(segment); });
    addSubview(segment);
    // With two segments, an index of 9 becomes 2 and appends, and -3 becomes 0 and inserts at the
    // front.
    const qsizetype at = std::clamp<qsizetype>(index, 0, numberOfSegments());
    m_segments.insert(m_segments.begin() + at, segment);
    // Gives the new button its unselected colours; the others keep theirs.
    updateColours();
    setNeedsLayout();
    update();
}

void SegmentedControl::removeSegmentAtIndex(qsizetype index, bool /*animated*/)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    Button* segment = m_segments[size_t(index)];
    m_segments.erase(m_segments.begin() + index);
    // Cleared before the button is deleted, or m_selected would point at a destroyed object.
    if (segment == m_selected)
        m_selected = nullptr;
    delete segment;
    setNeedsLayout();
    update();
}

void SegmentedControl::removeAllSegments()
{
    while (!m_segments.empty())
        removeSegmentAtIndex(numberOfSegments() - 1);
}

QString SegmentedControl::titleForSegmentAtIndex(qsizetype index) const
{
    if (index < 0 || index >= numberOfSegments())
        return {};
    return m_segments[size_t(index)]->titleForState(Button::Normal);
}

void SegmentedControl::setTitle(const QString& title, qsizetype index)
{
    if (index >= 0 && index < numberOfSegments())
        m_segments[size_t(index)]->setTitle(title);
}

qsizetype SegmentedControl::selectedSegmentIndex() const
{
    // No selection is a null pointer, which matches no button and so gives NoSegment. With the
    // segment at 1 selected, an insertion at 0 makes this answer 2.
    const auto found = std::find(m_segments.begin(), m_segments.end(), m_selected);
    return found == m_segments.end() ? NoSegment : qsizetype(found - m_segments.begin());
}

void SegmentedControl::setSelectedSegmentIndex(qsizetype index)
{
    m_selected = index >= 0 && index < numberOfSegments() ? m_segments[size_t(index)] : nullptr;
    updateColours();
}

QMetaObject::Connection SegmentedControl::addTarget(const QObject* context, std::function<void()> action)
{
    // The connection ends with the context object, or earlier if the caller disconnects the
    // returned handle. The lambda drops the index that the signal carries.
    return connect(this, &SegmentedControl::valueChanged, context, [action = std::move(action)] { action(); });
}

void SegmentedControl::segmentTapped(Button* segment)
{
    // A tap on the selected segment changes nothing.
    if (segment == m_selected)
        return;
    m_selected = segment;
    updateColours();
    // Emitted last, so receivers already find the new selection and colours in place.
    Q_EMIT valueChanged(selectedSegmentIndex());
}

void SegmentedControl::updateColours()
{
    const Color tint = tintColor();
    for (Button* segment : m_segments) {
        const bool selected = segment == m_selected;
        segment->setSelected(selected);
        segment->setBackgroundColor(selected ? tint : Color::clearColor());
        segment->setTitleColor(selected ? Color::whiteColor() : tint);
    }
}

void SegmentedControl::tintColorDidChange()
{
    updateColours();
    update();
}

QSizeF SegmentedControl::sizeThatFits(const QSizeF&) const
{
    double widest = 0;
    double tallest = kDefaultHeight;
    for (const Button* segment : m_segments) {
        const QSizeF title = segment->titleLabel()->sizeThatFits(QSizeF());
        widest = std::max(widest, title.width() + 2 * kTitlePadding);
        tallest = std::max(tallest, title.height() + kTitlePadding);
    }
    // The widest title sets the width of all segments: titles 40, 60 and 50 wide give 60 + 24 = 84
    // each and 252 in all. A title 16 high needs 28 and gets the default 29. Without segments the
    // width is 0.
    return QSizeF(widest * double(m_segments.size()), tallest);
}

void SegmentedControl::layoutSubviews()
{
    if (m_segments.empty())
        return;
    // A control 300 wide with three segments places them at 0, 100 and 200.
    const double width = bounds().width() / double(m_segments.size());
    for (size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setFrame(QRectF(width * double(i), 0, width, bounds().height()));
}

void SegmentedControl::drawRect(QPainter& painter, const QRectF& rect)
{
    View::drawRect(painter, rect);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tintColor().toQColor(), kLineWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so moving the path in by half a line keeps the whole stroke
    // inside the bounds, where clipping does not cut it.
    const QRectF outline = bounds().adjusted(kLineWidth / 2, kLineWidth / 2, -kLineWidth / 2, -kLineWidth / 2);
    painter.drawRoundedRect(outline, kCornerRadius, kCornerRadius);
    // Starts at 1 because the outline already draws the first segment's left edge.
    for (size_t i = 1; i < m_segments.size(); ++i) {
        const double x = m_segments[i]->frame().x();
        painter.drawLine(QPointF(x, outline.top()), QPointF(x, outline.bottom()));
    }
}

} // namespace platform::ui
