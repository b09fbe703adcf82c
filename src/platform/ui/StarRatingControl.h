#pragma once

#include "ui/Image.h"
#include "ui/View.h"

#include <QList>
#include <QRectF>

namespace platform::ui {

// A row of stars the user sets by a click on a star or by dragging across them: the
// rating in whole stars from 0 to the maximum, full images up to it and empty ones
// after. The stars share the width between a margin on either side, each drawn as large
// as its share and the height allow, keeping its image's shape, centred in its share.
class StarRatingControl : public View {
    Q_OBJECT

public:
    explicit StarRatingControl(const QRectF& frame = QRectF());

    Image emptyImage() const { return m_emptyImage; }
    void setEmptyImage(const Image& image);
    Image fullImage() const { return m_fullImage; }
    void setFullImage(const Image& image);
    // Left and right of the stars; 0 by default.
    double horizontalMargin() const { return m_horizontalMargin; }
    void setHorizontalMargin(double margin);
    // 5 by default; at least 1.
    int maximumRating() const { return m_maximumRating; }
    void setMaximumRating(int maximum);
    // Off by default: the control only shows.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // Whole stars; set in code it is cut to a whole number in range and tells no one.
    double rating() const { return m_rating; }
    void setRating(double rating);

    // The share of the width that star `index` (from 0) takes, and where it is drawn.
    QRectF starBounds(int index) const;
    QRectF starFrame(int index) const;
    // The rating a touch at the point gives: the stars up to and with the one under it,
    // none left of the first, all right of the last.
    int ratingAtPoint(const QPointF& point) const;

    // The stars at their images' size with the margins.
    QSizeF sizeThatFits(const QSizeF& size) const override;

Q_SIGNALS:
    // After each change the user makes, with the new rating.
    void ratingChanged(double rating);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void touchedAt(const QPointF& widgetPosition);

    Image m_emptyImage;
    Image m_fullImage;
    double m_horizontalMargin = 0;
    int m_maximumRating = 5;
    bool m_editable = false;
    double m_rating = 0;
    bool m_tracking = false;
};

} // namespace platform::ui
