/*
 * Registers a factory for the phone tab and one for the tablet tab, each under its class name, and
 * points the shared bar item target at the edit page.
 */
#include "MZRBooksellerMenuScreens.h"

#include "MZRBooksellerEditBookViewController.h"
#include "MZRBooksellerMenuViewController.h"
#include "MZRBooksellerMenuViewController_iPad.h"
#include "MZRNavigationBarItems.h"
#include "MZRScreenRegistry.h"

void MZRBooksellerMenuScreens::registerScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRBooksellerMenuViewController"),
                                     [] { return new MZRBooksellerMenuViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRBooksellerMenuViewController_iPad"),
                                     [] { return new MZRBooksellerMenuViewController_iPad; });
    // A plain assignment: a later one to the same slot would replace this target.
    MZRNavigationBarItemTargets::shared().presentBooksellerEditBookViewControllerWithArticle =
        &MZRBooksellerEditBookViewController::presentBooksellerEditBookViewControllerWithArticle;
}
