/*
 * Makes the account screens available by name: the registry gets a factory for each settings
 * screen, not an instance, and the bonus card's controller registers its scene itself.
 */
#include "MZRAccountScreens.h"

#include "MZRAccountSettingsViewController.h"
#include "MZRBonuscardViewController.h"

#include "MZRScreenRegistry.h"

void MZRAccountScreens::registerScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRAccountSettingsViewController"),
                                     [] { return new MZRAccountSettingsViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRAccountSettingsViewController_iPad"),
                                     [] { return new MZRAccountSettingsViewController_iPad; });
    MZRBonuscardViewController::registerScene();
}
