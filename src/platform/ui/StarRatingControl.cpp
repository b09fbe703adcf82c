/*
 * Draws a row of star images and turns mouse positions into a whole-star rating. Layout, drawing
 * and hit testing all rest on starBounds(), which cuts the width between the margins into equal
 * shares, so a click gives the star that is seen under it. A left press on an editable control
 * starts tracking; the press, the moves and the release then feed touchedAt(), the one place that
 * emits ratingChanged().
 */
#include "ui/StarRatingControl.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

StarRatingControl::StarRatingControl(const QRectF& frame)
    : View(frame)
{
}

void StarRatingControl::setEmptyImage(const Image& image)
{
    m_emptyImage = image;
    setNeedsDisplay();
}

void StarRatingControl::setFullImage(const Image& image)
{
    m_fullImage = image;
    setNeedsDisplay();
}

void StarRatingControl::setHorizontalMargin(double margin)
{
    m_horizontalMargin = std::max(0.0, margin);
    setNeedsDisplay();
}

void StarRatingControl::setMaximumRating(int maximum)
{
    // At least one star, as starBounds() divides by this number.
    m_maximumRating = std::max(1, maximum);
    // A lower maximum pulls the rating down with it: a rating of 5 becomes 3 when the maximum is
    // set to 3.
    setRating(m_rating);
    setNeedsDisplay();
}

void StarRatingControl::setRating(double rating)
{
    // NaN becomes 0 first, since clamping would let it through. With five stars 3.7 gives 3, -2
    // gives 0 and 9 gives 5.
    const double whole = std::clamp(std::floor(std::isnan(rating) ? 0.0 : rating), 0.0, double(m_maximumRating));
    if (whole == m_rating)
        return;
    m_rating = whole;
    setNeedsDisplay();
}

QRectF StarRatingControl::starBounds(int index) const
{
    const QRectF area = bounds();
    // Margins wider than the control give shares of width 0, not negative ones. A width of 120
    // with margins of 10 and five stars gives 100 / 5 = 20 each.
    const double share = std::max(0.0, area.width() - 2 * m_horizontalMargin) / m_maximumRating;
    return QRectF(area.left() + m_horizontalMargin + index * share, area.top(), share, area.height());
}

QRectF StarRatingControl::starFrame(int index) const
{
    const QRectF share = starBounds(index);
    const Image& image = index < m_rating ? m_fullImage : m_emptyImage;
    // With no usable image a square stands in for its shape, so the frame is still valid.
    const QSizeF size = image.isNull() || image.size().isEmpty() ? QSizeF(1, 1) : image.size();
    QRectF frame(QPointF(), size.scaled(share.size(), Qt::KeepAspectRatio));
    frame.moveCenter(share.center());
    return frame;
}

int StarRatingControl::ratingAtPoint(const QPointF& point) const
{
    const QRectF first = starBounds(0);
    if (first.width() <= 0)
        return 0;
    // Part of a star counts as the whole star: with shares of 20 starting at 10, x = 35 gives
    // ceil(1.25) = 2 and x = 5 gives 0.
    const double stars = std::ceil((point.x() - first.left()) / first.width());
    return int(std::clamp(stars, 0.0, double(m_maximumRating)));
}

QSizeF StarRatingControl::sizeThatFits(const QSizeF&) const
{
    const QSizeF star = m_fullImage.isNull() ? m_emptyImage.size() : m_fullImage.size();
    return QSizeF(m_maximumRating * star.width() + 2 * m_horizontalMargin, star.height());
}

void StarRatingControl::drawRect(QPainter& painter, const QRectF&)
{
    for (int index = 0; index < m_maximumRating; ++index) {
        const Image& image = index < m_rating ? m_fullImage : m_emptyImage;
        if (!image.isNull())
            image.draw(painter, starFrame(index));
    }
}

void StarRatingControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_editable || !isUserInteractionEnabled()) {
        event->ignore();
        return;
    }
    m_tracking = true;
    touchedAt(event->position());
}

void StarRatingControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        event->ignore();
        return;
    }
    touchedAt(event->position());
}

void StarRatingControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = false;
    touchedAt(event->position());
}

void StarRatingControl::touchedAt(const QPointF& widgetPosition)
{
    const int rating = ratingAtPoint(pointFromWidgetPosition(widgetPosition));
    // Dragging within one star changes nothing, so the signal comes only when the pointer reaches
    // another one.
    if (rating == m_rating)
        return;
    m_rating = rating;
    setNeedsDisplay();
    Q_EMIT ratingChanged(m_rating);
}

} // namespace platform::ui
