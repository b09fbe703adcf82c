#include "MZRViewController_iPad.h"

MZRNavigationController* MZRViewController_iPad::navigationControllerWithRootViewControllerClassName(const QString& className)
{
    // The configured tablet order names its tablet screens itself; these two are added
    // by name and so need their tablet variant.
    if (className == QLatin1String("MZRTestDebugViewController") || className == QLatin1String("MZRBooksellerMenuViewController"))
        return MZRViewController::navigationControllerWithRootViewControllerClassName(className + QStringLiteral("_iPad"));
    return MZRViewController::navigationControllerWithRootViewControllerClassName(className);
}

// Every setting of the tabs (the start, the bookseller menu's tabs at each login and
// logout) offers them for rearranging again; the tablet offers none.
void MZRViewController_iPad::setCustomizableViewControllers(const QList<platform::ui::ViewController*>&)
{
    MZRViewController::setCustomizableViewControllers({});
}
