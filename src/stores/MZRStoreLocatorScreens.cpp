/*
 * Registers a factory for each of the two store locator tab screens under its class name. The
 * lambdas name the base class as return type, and each call makes a new controller.
 */
#include "MZRStoreLocatorScreens.h"

#include "MZRScreenRegistry.h"
#include "MZRStoreLocatorViewController.h"
#include "MZRStoreLocatorViewController_iPad.h"

void MZRStoreLocatorScreens::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRStoreLocatorViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRStoreLocatorViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRStoreLocatorViewController_iPad"),
                                     []() -> platform::ui::ViewController* { return new MZRStoreLocatorViewController_iPad; });
}
