#pragma once

#include "ui/View.h"

namespace platform::ui {

// The disclosure chevron of a table row, drawn as one stroke in one colour: the
// colour it is given, else the tint it inherits. Table cells show it for their
// disclosure accessory; a cell that wants the chevron in a colour of its own uses it
// as accessory view.
class DisclosureIndicatorView : public View {
    Q_OBJECT

public:
    static constexpr QSizeF kSize{8, 13};

    explicit DisclosureIndicatorView(const Color& color = Color());

    QSizeF sizeThatFits(const QSizeF&) const override { return kSize; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
};

} // namespace platform::ui
