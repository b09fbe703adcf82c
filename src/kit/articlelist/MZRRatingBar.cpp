/*
 * Turns a rating and two star images into a row of frames and paints it. starsInRect() works out
 * the frames and drawStarsInRect() paints what it returns, so the frames can be had without a
 * painter. Both take the images from getters that repeat the lookup while an image is null, hence
 * the mutable members.
 */
#include "MZRRatingBar.h"

#include <cmath>

using platform::ui::Image;

MZRRatingBar::MZRRatingBar()
    : MZRRatingBar(kDefaultFullStarImageName, kDefaultEmptyStarImageName, kDefaultStarSpacing)
{
}

MZRRatingBar::MZRRatingBar(const QString& fullStarImageName, const QString& emptyStarImageName, double starSpacing)
    : View(QRectF())
    , m_starSpacing(starSpacing)
{
    setFullStarImageName(fullStarImageName);
    setEmptyStarImageName(emptyStarImageName);
}

void MZRRatingBar::setRatingValue(int value)
{
    m_ratingValue = value;
    setNeedsDisplay();
}

void MZRRatingBar::setFullStarImageName(const QString& name)
{
    if (name == m_fullStarImageName)
        return;
    m_fullStarImageName = name;
    m_fullStarImage = Image::imageNamed(name);
    setNeedsDisplay();
}

void MZRRatingBar::setEmptyStarImageName(const QString& name)
{
    if (name == m_emptyStarImageName)
        return;
    m_emptyStarImageName = name;
    m_emptyStarImage = Image::imageNamed(name);
    setNeedsDisplay();
}

Image MZRRatingBar::fullStarImage() const
{
    if (m_fullStarImage.isNull())
        m_fullStarImage = Image::imageNamed(m_fullStarImageName);
    return m_fullStarImage;
}

Image MZRRatingBar::emptyStarImage() const
{
    if (m_emptyStarImage.isNull())
        m_emptyStarImage = Image::imageNamed(m_emptyStarImageName);
    return m_emptyStarImage;
}

int MZRRatingBar::wholeStars(const QVariant& rating)
{
    bool ok = false;
    const double value = rating.toDouble(&ok);
    // Written as !(value >= 1) so that NaN, for which the comparison is false, also gives 0.
    if (!ok || !(value >= 1))
        return 0;
    // Capped before the conversion: 3.9 gives 3, and 1e12 becomes 5 instead of overflowing int.
    return int(std::floor(std::min(value, double(kStarCount))));
}

QSizeF MZRRatingBar::sizeThatFits(const QSizeF&) const
{
    const QSizeF star = fullStarImage().size();
    // Stars 20 wide with a spacing of 4 give 5 * 20 + 4 * 4 = 116.
    return QSizeF(kStarCount * star.width() + (kStarCount - 1) * m_starSpacing, star.height());
}

QList<MZRRatingBar::Star> MZRRatingBar::starsInRect(const QRectF& rect) const
{
    const Image full = fullStarImage();
    const Image empty = emptyStarImage();
    QList<Star> stars;
    // Rated 0 is blank rather than five empty stars.
    if (full.isNull() || empty.isNull() || m_ratingValue <= 0)
        return stars;
    const double y = (rect.height() - full.size().height()) / 2;
    double x = 0;
    for (int i = 0; i < m_ratingValue; ++i) {
        stars.append({QRectF(QPointF(x, y), full.size()), true});
        x += full.size().width() + m_starSpacing;
    }
    // Carries on from the x reached above: a rating of 3 leaves indexes 3 and 4 for empty stars.
    for (int i = m_ratingValue; i < kStarCount; ++i) {
        stars.append({QRectF(QPointF(x, y), empty.size()), false});
        x += empty.size().width() + m_starSpacing;
    }
    return stars;
}

void MZRRatingBar::drawStarsInRect(QPainter& painter, const QRectF& rect) const
{
    const Image full = fullStarImage();
    const Image empty = emptyStarImage();
    for (const Star& star : starsInRect(rect))
        (star.full ? full : empty).draw(painter, star.frame);
}

void MZRRatingBar::drawRect(QPainter& painter, const QRectF&)
{
    // The whole bounds rather than the passed rectangle: stars are centred in the height given,
    // and a partial one would shift them.
    drawStarsInRect(painter, bounds());
}
