#pragma once

#include "GVKFloatingAlertLayout.h"

#include <memory>

// The app's themed banner looks, installed by every screen base.
class MZRFloatingAlertLayout : public GVKFloatingAlertLayout {
public:
    static std::shared_ptr<MZRFloatingAlertLayout> defaultLayout();
    // The default look with the warning title and a message in the primary colour.
    static std::shared_ptr<MZRFloatingAlertLayout> warningLayout();
};
