#pragma once

#include "ui/Image.h"
#include "ui/View.h"

#include <QList>
#include <QString>

// A read-only row of five stars: `ratingValue` full star images, then empty ones up to
// five. Whole stars only; a bar rated 0 or missing an image is blank.
class MZRRatingBar : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr int kStarCount = 5;
    // What bars placed from interface files get.
    static inline const QString kDefaultFullStarImageName = QStringLiteral("IcnStarRatingYes");
    static inline const QString kDefaultEmptyStarImageName = QStringLiteral("IcnStarRatingNo");
    static constexpr double kDefaultStarSpacing = 4.0;

    // The interface-file defaults, zero frame.
    MZRRatingBar();
    // Zero frame; owners call sizeToFit().
    MZRRatingBar(const QString& fullStarImageName, const QString& emptyStarImageName, double starSpacing);

    // The whole stars of a rating as an answer gives it: 3.9 shows three; nothing, no
    // number or less than one none; more than five the five a bar has room for (a wild
    // value would otherwise ask for as many stars).
    static int wholeStars(const QVariant& rating);

    int ratingValue() const { return m_ratingValue; }
    // Redraws, also when the value is unchanged.
    void setRatingValue(int value);
    double starSpacing() const { return m_starSpacing; }
    void setStarSpacing(double spacing) { m_starSpacing = spacing; }

    QString fullStarImageName() const { return m_fullStarImageName; }
    // A new name loads its image and redraws; the same name again does neither.
    void setFullStarImageName(const QString& name);
    QString emptyStarImageName() const { return m_emptyStarImageName; }
    void setEmptyStarImageName(const QString& name);
    // A missing image is looked up by its name again on reading.
    platform::ui::Image fullStarImage() const;
    void setFullStarImage(const platform::ui::Image& image) { m_fullStarImage = image; }
    platform::ui::Image emptyStarImage() const;
    void setEmptyStarImage(const platform::ui::Image& image) { m_emptyStarImage = image; }

    // Five full-star widths and four gaps, the full star's height, whatever is offered.
    QSizeF sizeThatFits(const QSizeF& size) const override;

    struct Star {
        QRectF frame;
        bool full = false;
        friend bool operator==(const Star&, const Star&) = default;
    };
    // Where drawStarsInRect puts each star: from x 0 (not the rectangle's left), centred
    // in the rectangle's height.
    QList<Star> starsInRect(const QRectF& rect) const;
    void drawStarsInRect(QPainter& painter, const QRectF& rect) const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    int m_ratingValue = 0;
    double m_starSpacing = 0;
    QString m_fullStarImageName;
    QString m_emptyStarImageName;
    mutable platform::ui::Image m_fullStarImage;
    mutable platform::ui::Image m_emptyStarImage;
};
