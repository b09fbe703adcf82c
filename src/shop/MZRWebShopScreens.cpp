#include "MZRWebShopScreens.h"

#include "MZRScreenRegistry.h"
#include "MZRWebShopViewController.h"

void MZRWebShopScreens::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRWebShopViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRWebShopViewController; });
}
