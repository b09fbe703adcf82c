#pragma once

#include "ui/View.h"

// The black overlay under a semi-modal sheet: it takes every touch beside the sheet,
// and a tap on it (finger down and up on it) asks for the sheet to close.
class QVSemiModalOverlayView : public platform::ui::View {
    Q_OBJECT

public:
    explicit QVSemiModalOverlayView(const QRectF& frame = QRectF());

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
