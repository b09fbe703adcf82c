#pragma once

#include "ui/View.h"

#include <functional>

class QCheckBox;

namespace platform::ui {

// An on/off switch that fills its bounds. A click by the user flips it, emits
// valueChanged and runs the actions; setting it in code tells no one.
class Switch : public View {
    Q_OBJECT

public:
    explicit Switch(const QRectF& frame = QRectF());

    bool isOn() const;
    void setOn(bool on, bool animated = false);

    QMetaObject::Connection addTarget(const QObject* context, std::function<void()> action);

    // A phone switch's size.
    QSizeF sizeThatFits(const QSizeF& size) const override;

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void layoutSubviews() override;

private:
    QCheckBox* m_checkBox = nullptr;
};

} // namespace platform::ui
