#pragma once

#include <QPointF>

namespace platform::ui {

class GestureRecognizer;

// Asked before a recognizer takes a touch; the owner clears it before it goes.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // The point is in the recognizer's view. NO: the recognizer ignores this touch.
    virtual bool shouldReceiveTouch(GestureRecognizer& /*recognizer*/, const QPointF& /*locationInView*/)
    {
        return true;
    }
};

} // namespace platform::ui
