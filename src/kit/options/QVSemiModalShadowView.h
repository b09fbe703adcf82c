#pragma once

#include "ui/View.h"

#include <QPixmap>

// The shadow of a semi-modal sheet, a sibling just below it whose frame is the sheet's
// grown by the blur and the offset. The blurred picture is made once per size and
// opacity, so nothing is recomputed while the sheet moves.
class QVSemiModalShadowView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kRadius = 3.0;
    static constexpr double kOffsetY = -2.0;

    explicit QVSemiModalShadowView(double opacity);

    double opacity() const { return m_opacity; }
    // The frame that puts the shadow around a sheet of that frame.
    static QRectF frameForSheetFrame(const QRectF& sheetFrame);
    // How often the picture was made, for tests of the "once per size" promise.
    int renderCount() const { return m_renderCount; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    void renderIfNeeded();

    double m_opacity;
    QPixmap m_pixmap;
    QSizeF m_renderedSize;
    int m_renderCount = 0;
};
