#include "MZROptionsNavigationControllerHolder.h"

#include "MZROptionsNavigationBar.h"

#include "foundation/SharedInstance.h"
#include "ui/NavigationController.h"

#include <QCoreApplication>

using platform::ui::NavigationController;

MZROptionsNavigationControllerHolder::~MZROptionsNavigationControllerHolder() { deleteUnheldController(); }

void MZROptionsNavigationControllerHolder::deleteUnheldController()
{
    if (m_navigationController && !m_navigationController->parent())
        delete m_navigationController.data();
}

MZROptionsNavigationControllerHolder& MZROptionsNavigationControllerHolder::shared()
{
    return platform::SharedInstance<MZROptionsNavigationControllerHolder>::get(
        platform::makeShared<MZROptionsNavigationControllerHolder>);
}

NavigationController* MZROptionsNavigationControllerHolder::navigationController(bool create)
{
    // While a sheet is up the screen that shows it holds the controller; if that screen
    // goes, so does the controller, and the next sheet gets a new one.
    if (!m_navigationController && create) {
        m_navigationController =
            new NavigationController(NavigationController::navigationBarClass<MZROptionsNavigationBar>(), nullptr);
        // The shared holder outlives the application, whose widgets a controller needs as
        // it goes: one no screen holds goes as the application begins to end.
        static const bool registered = [] {
            qAddPostRoutine([] { shared().deleteUnheldController(); });
            return true;
        }();
        Q_UNUSED(registered);
    }
    return m_navigationController.data();
}
