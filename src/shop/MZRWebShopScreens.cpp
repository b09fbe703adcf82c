/*
 * Registers a factory under each shop screen's class name, so that a lookup by that name can build
 * the screen; each factory call makes a new controller and returns it as a raw pointer.
 */
#include "MZRWebShopScreens.h"

#include "MZRScreenRegistry.h"
#include "MZRWebShopViewController.h"
#include "MZRWebShopViewController_iPad.h"

void MZRWebShopScreens::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRWebShopViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRWebShopViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRWebShopViewController_iPad"),
                                     []() -> platform::ui::ViewController* { return new MZRWebShopViewController_iPad; });
}
