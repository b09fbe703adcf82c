/*
 * Connects the developer screens to the two screen registries by name. registerScreens() stores
 * factories only, so no screen is built until a registry runs one, and each run creates a new
 * instance. The two test screens are built through the public make functions, which lets other
 * code create them without including their classes.
 */
#include "MZRDeveloperScreens.h"

#include "MZRFloatingAlertTestViewController.h"
#include "MZROAuthFlowViewController.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRScreenRegistry.h"
#include "MZRTestDebugViewController.h"
#include "MZRTestDebugViewController_iPad.h"

void MZRDeveloperScreens::registerScreens()
{
    // The phone and tablet variants are separate classes under separate names.
    MZRScreenRegistry::registerClass(QStringLiteral("MZRTestDebugViewController"),
                                     []() { return new MZRTestDebugViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRTestDebugViewController_iPad"),
                                     []() { return new MZRTestDebugViewController_iPad; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRFloatingAlertTestViewController"),
                                            []() { return makeFloatingAlertTestViewController(); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZROAuthFlowViewController"),
                                            []() { return makeOAuthFlowViewController(); });
}

platform::ui::ViewController* MZRDeveloperScreens::makeOAuthFlowViewController()
{
    return new MZROAuthFlowViewController;
}

platform::ui::ViewController* MZRDeveloperScreens::makeFloatingAlertTestViewController()
{
    return new MZRFloatingAlertTestViewController;
}
