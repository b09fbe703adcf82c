/*
 * Builds the shared hooks on first use, with a default that looks the tenant list up by name and
 * ignores `didFinish`.
 */
#include "MZRAccountSettingsHooks.h"

#include "MZRScreenRegistry.h"

MZRAccountSettingsHooks& MZRAccountSettingsHooks::shared()
{
    static MZRAccountSettingsHooks hooks{
        [](std::function<void()>) -> platform::ui::ViewController* {
            return MZRScreenRegistry::contains(kMandantSelectionScreenName)
                       ? MZRScreenRegistry::create(kMandantSelectionScreenName)
                       : nullptr;
        },
    };
    return hooks;
}
