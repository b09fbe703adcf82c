/*
 * Registers one factory for each of the two scanner root screens under its class name, so that a
 * screen can be asked for by string; each factory call makes a new one.
 */
#include "MZRCodeScannerScreens.h"

#include "MZRCodeScannerViewController.h"
#include "MZRCodeScannerViewController_iPad.h"
#include "MZRScreenRegistry.h"

void MZRCodeScannerScreens::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRCodeScannerViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRCodeScannerViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRCodeScannerViewController_iPad"),
                                     []() -> platform::ui::ViewController* { return new MZRCodeScannerViewController_iPad; });
}
