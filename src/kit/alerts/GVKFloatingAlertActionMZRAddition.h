#pragma once

#include "GVKFloatingAlertAction.h"

#include <memory>

// A button that opens the app's page in the system settings and completes at once.
std::shared_ptr<GVKFloatingAlertAction> mzr_appSettingsAction();
