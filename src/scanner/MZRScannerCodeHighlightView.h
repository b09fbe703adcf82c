#pragma once

#include "foundation/MainQueue.h"
#include "ui/View.h"

#include <QColor>
#include <QPainterPath>

#include <optional>

// Draws over the camera picture: two focus brackets, white while scanning and green once
// a code is taken, and the outline of the taken code, which glides onto it in 0.3 s.
class MZRScannerCodeHighlightView : public platform::ui::View {
    Q_OBJECT

public:
    static inline const QString codeHighlightAnimationID = QStringLiteral("codeHighlightAnimation");
    static constexpr double kCodeHighlightAnimationDuration = 0.3;
    static constexpr double kLineWidth = 2.0;

    explicit MZRScannerCodeHighlightView(const QRectF& frame = QRectF());

    QColor codeHighlightColor() const { return m_codeHighlightColor; }
    void setCodeHighlightColor(const QColor& color) { m_codeHighlightColor = color; }
    double minCodeHighlightBoxHeight() const { return m_minCodeHighlightBoxHeight; }
    void setMinCodeHighlightBoxHeight(double height) { m_minCodeHighlightBoxHeight = height; }

    void reset();
    void updateFocusFrame();
    void setFoundMatchWithTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft, QPointF bottomRight);
    // The outline at once in its new place (the picture under it was fitted anew), the
    // brackets as they are.
    void moveMatchToTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft, QPointF bottomRight);

    // The outline as set (the animation's end) and as shown at this moment.
    const QPainterPath& resultPath() const { return m_resultPath; }
    QPainterPath presentationResultPath() const;
    QColor resultStrokeColor() const { return m_resultStrokeColor; }
    const QPainterPath& focusPath() const { return m_focusPath; }
    QColor focusStrokeColor() const { return m_focusStrokeColor; }
    // The animation under codeHighlightAnimationID runs.
    bool hasCodeHighlightAnimation() const { return m_animation.has_value(); }

    void layoutSubviews() override;

    static QPointF halfWayPointFromPoint(QPointF a, QPointF b) { return (a + b) / 2; }
    static float distanceBetweenPoint(QPointF a, QPointF b);
    // Moves both points apart along their line until they are minCodeHighlightBoxHeight
    // apart; points that are that far already, or the same, stay.
    void extraPolatePoint(QPointF& a, QPointF& b) const;
    QPainterPath newPathWithTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft, QPointF bottomRight) const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    struct Animation {
        QPainterPath from;
        QPainterPath to;
        double start = 0;
    };

    void animateToMatchWithTopLeftPoint(QPointF topLeft, QPointF topRight, QPointF bottomLeft, QPointF bottomRight);
    void removeAllAnimations();

    QColor m_codeHighlightColor = Qt::red;
    double m_minCodeHighlightBoxHeight = 10.0;
    QPainterPath m_resultPath;
    QColor m_resultStrokeColor = Qt::transparent;
    QPainterPath m_focusPath;
    QColor m_focusStrokeColor = Qt::white;
    std::optional<Animation> m_animation;
    platform::Timer m_frameTimer;
    platform::Timer m_endTimer;
};
