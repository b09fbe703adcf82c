/*
 * Wraps a check box that holds the on/off state, so the view keeps no copy of its own. A user's
 * click travels from the check box to valueChanged() and on to the actions added with addTarget().
 */
#include "ui/Switch.h"

#include <QCheckBox>

namespace platform::ui {

Switch::Switch(const QRectF& frame) : View(frame)
{
    m_checkBox = new QCheckBox(this);
    // clicked comes from the user only; toggled would also report code.
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool on) { Q_EMIT valueChanged(on); });
    setNeedsLayout();
}

bool Switch::isOn() const { return m_checkBox->isChecked(); }

void Switch::setOn(bool on, bool /*animated*/) { m_checkBox->setChecked(on); }

QMetaObject::Connection Switch::addTarget(const QObject* context, std::function<void()> action)
{
    // The connection ends with the context object, so the action is not run after that is
    // destroyed.
    return connect(this, &Switch::valueChanged, context, [action = std::move(action)](bool) { action(); });
}

QSizeF Switch::sizeThatFits(const QSizeF& /*size*/) const { return QSizeF(51, 31); }

void Switch::layoutSubviews()
{
    View::layoutSubviews();
    m_checkBox->setGeometry(pixelRectForFrame(bounds(), bounds().topLeft()));
}

} // namespace platform::ui
