#pragma once

#include <QtGlobal>

class GVKFloatingAlertView;

// Hears every tap on a banner, as the tapped button's index (GVKFloatingAlertView).
class GVKFloatingAlertViewDelegate {
public:
    virtual ~GVKFloatingAlertViewDelegate() = default;
    virtual void didSelectActionButtonAtIndex(GVKFloatingAlertView& floatingAlertView, qint64 index) = 0;
};
