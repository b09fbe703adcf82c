#include "MZRBooksellerSampleScreens.h"

#include "MZRBooksellerEditBookViewController.h"
#include "MZRSampleScreenRegistry.h"

void MZRBooksellerSampleScreens::registerScreens()
{
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRBooksellerEditBookViewController"),
                                            []() { return new MZRBooksellerEditBookViewController; });
}
