#include "MZRStoresSampleScreens.h"

#include "MZRSampleScreenRegistry.h"
#include "MZRStoresSampleMainStore.h"
#include "MZRStoresSampleNearby.h"
#include "MZRStoresSamplePicker.h"
#include "MZRStoresSampleRegionList.h"
#include "MZRStoresSampleRegions.h"
#include "MZRStoresSampleTabletLocator.h"
#include "MZRUtils.h"

namespace {

using Look = MZRStoresSampleTabletLocator::Look;

// The phone's screen, or on the tablet the locator's pane that holds it.
template <typename MakePhoneScreen>
MZRSampleScreenRegistry::Factory byDevice(MakePhoneScreen makePhoneScreen, Look tabletLook)
{
    return [makePhoneScreen, tabletLook]() -> platform::ui::ViewController* {
        if (MZRUtils::isDeviceiPad())
            return new MZRStoresSampleTabletLocator(tabletLook);
        return makePhoneScreen();
    };
}

} // namespace

void MZRStoresSampleScreens::registerScreens()
{
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRStoresSampleMainStore"),
                                            byDevice([] { return new MZRStoresSampleMainStore; }, {.withMainStore = true}));
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRStoresSampleNearby"),
                                            byDevice([] { return new MZRStoresSampleNearby; }, {}));
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRStoresSampleRegions"),
                                            byDevice([] { return new MZRStoresSampleRegions; }, {.item = 1}));
    MZRSampleScreenRegistry::registerScreen(
        QStringLiteral("MZRStoresSampleStoreSearch"),
        byDevice([] { return new MZRStoresSampleRegions(QStringLiteral("Buchhandlung")); },
                 {.item = 1, .searchTerm = QStringLiteral("Buchhandlung")}));
    // North Rhine-Westphalia, region 5 of the local backend.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRStoresSampleRegionList"),
                                            byDevice([] { return new MZRStoresSampleRegionList; }, {.item = 1, .regionId = 5}));
    // The tablet's all-stores pane on either device.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRStoresSampleTabletRegions"),
                                            [] { return new MZRStoresSampleTabletLocator({.item = 1}); });
    // The picker is presented in its form sheet on both devices, as the article page does.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRStoresSamplePicker"), [] { return new MZRStoresSamplePicker; });
}
