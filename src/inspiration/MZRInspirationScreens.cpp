#include "MZRInspirationScreens.h"

#include "MZRInspirationViewController.h"
#include "MZRInspirationViewController_iPad.h"
#include "MZRScreenRegistry.h"

void MZRInspirationScreens::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRInspirationViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRInspirationViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRInspirationViewController_iPad"),
                                     []() -> platform::ui::ViewController* { return new MZRInspirationViewController_iPad; });
}
