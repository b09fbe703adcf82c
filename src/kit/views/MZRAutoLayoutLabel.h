#pragma once

#include "ui/Label.h"

// A label of as many lines as its text needs, wrapped at the width layout gives it.
class MZRAutoLayoutLabel : public platform::ui::Label {
    Q_OBJECT

public:
    explicit MZRAutoLayoutLabel(const QRectF& frame = QRectF());

    // The width the text wraps at when measured without one: the label's own width after
    // its last layout, 0 (no limit) before.
    double preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(double width) { m_preferredMaxLayoutWidth = width; }

    void layoutSubviews() override;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    // The width to measure at for a size that sizeThatFits() is given.
    double measuringWidth(const QSizeF& size) const;

private:
    double m_preferredMaxLayoutWidth = 0;
};
