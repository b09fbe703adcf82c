#pragma once

#include "MZRListToasts.h"

// The list operations' notices as toast views over the current screen; the application
// installs it at launch (the backend knows only the MZRListToasts interface).
class MZRToastViewListToasts final : public MZRListToasts {
public:
    void showToastWithTextKey(const QString& textKey, double duration) override;
    void showOfflineToast() override;
};
