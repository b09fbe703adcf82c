#include "ui/TapGestureRecognizer.h"

#include <QLineF>

namespace platform::ui {

TapGestureRecognizer::TapGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

void TapGestureRecognizer::touchBegan(const QPointF& /*start*/) { m_movedTooFar = false; }

void TapGestureRecognizer::touchMoved(const QPointF& start, const QPointF& current)
{
    if (QLineF(start, current).length() > kAllowableMovement)
        m_movedTooFar = true;
}

void TapGestureRecognizer::touchEnded(const QPointF& start, const QPointF& end)
{
    const bool tapped = !m_movedTooFar && QLineF(start, end).length() <= kAllowableMovement;
    m_movedTooFar = false;
    if (tapped)
        recognize();
}

} // namespace platform::ui
