#pragma once

// An account screen's world: the local backend's bootstrap with the tenant DE current,
// an object store for the category tree, empty local lists, and a window with a tab of
// one navigation stack whose root is a plain screen.

#include "ServiceTestSupport.h"

#include "MZRAlertController.h"
#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRFavorites.h"
#include "MZRMandant.h"
#include "MZRNavigationController.h"

#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include "SyntheticTap.h"

class AccountScreenFixture : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        m_previousStore = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
        ServiceTest::SetUp();
        MZRArticleList::resetDefaultLists();
        MZRMandant::setApplicationMandant(mandant(QStringLiteral("DE")));
        m_root = new platform::ui::ViewController;
        m_navigation = new MZRNavigationController(m_root);
        m_tabBar = new platform::ui::TabBarController;
        m_tabBar->setViewControllers({m_navigation});
        m_window = std::make_unique<platform::ui::Window>();
        m_window->setRootViewController(m_tabBar);
        m_window->makeKeyAndVisible();
        testsupport::drainEvents();
    }
    void TearDown() override
    {
        m_window.reset();
        testsupport::drainEvents();
        // A login's list synchronisation may still run; its answers write into the lists.
        settle();
        MZRArticleList::resetDefaultLists();
        ServiceTest::TearDown();
        MZRCoreDataController::setDefaultController(m_previousStore);
    }

    static std::shared_ptr<MZRMandant> mandant(const QString& country)
    {
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(country))
                return mandant;
        return nullptr;
    }
    static bool isCurrent(const QString& country)
    {
        const auto current = MZRMandant::applicationMandant();
        return current && current->isMandantWithIdentifier(country);
    }
    // The platform alert the wrapper shows, if it is on screen.
    static platform::ui::AlertController* shown(MZRAlertController* alert)
    {
        platform::ui::AlertController* controller = alert ? alert->alertController() : nullptr;
        return controller && controller->presentingViewController() ? controller : nullptr;
    }
    // Taps the alert's button with that title; false when there is none.
    static bool tapAlertButton(MZRAlertController* alert, const QString& title)
    {
        platform::ui::AlertController* controller = shown(alert);
        if (!controller)
            return false;
        const auto actions = controller->actions();
        for (int index = 0; index < actions.size(); ++index) {
            if (actions[index].title == title) {
                testsupport::tap(controller->buttonForAction(index));
                testsupport::drainEvents();
                return true;
            }
        }
        return false;
    }

    platform::ui::ViewController* m_root = nullptr;
    MZRNavigationController* m_navigation = nullptr;
    platform::ui::TabBarController* m_tabBar = nullptr;
    std::unique_ptr<platform::ui::Window> m_window;

private:
    std::shared_ptr<MZRCoreDataController> m_previousStore;
};
