#include "MZRStoreLocatorScreens.h"

#include "MZRScreenRegistry.h"
#include "MZRStoreLocatorViewController.h"

void MZRStoreLocatorScreens::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRStoreLocatorViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRStoreLocatorViewController; });
}
