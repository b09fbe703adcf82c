/*
 * Puts the tab bar in a visible window for tests that need the app's root on screen. Set-up
 * registers placeholders for the known root class names before a test can build a tab bar, and
 * tear-down takes the window away while the backend fixture is still up. A test calls showTabBar()
 * with the controller class it wants and works on the returned reference.
 */
#pragma once

// The app's root tab bar in a window, over the local backend's loaded bootstrap.

#include "BackendServiceFixture.h"

#include "MZRNavigationController.h"
#include "MZRPlaceholderViewController.h"
#include "MZRScreenRegistry.h"
#include "MZRViewController.h"

#include "ui/Window.h"

#include <memory>

class AppTestFixture : public BackendServiceFixture {
protected:
    void SetUp() override
    {
        BackendServiceFixture::SetUp();
        MZRPlaceholderViewController::registerPlaceholdersForClassNames(MZRViewController::knownRootClassNames());
    }
    void TearDown() override
    {
        window.reset();
        testsupport::drainEvents();
        BackendServiceFixture::TearDown();
    }

    template <typename Controller = MZRViewController>
    Controller& showTabBar()
    {
        // A second call in one test replaces the window, so references to the earlier tab bar must
        // not be used after it.
        window = std::make_unique<platform::ui::Window>();
        auto* controller = new Controller;
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        controller->view();
        return *controller;
    }

    static QStringList identifiers(const QList<platform::ui::ViewController*>& controllers)
    {
        QStringList names;
        for (platform::ui::ViewController* controller : controllers)
            names << qobject_cast<MZRNavigationController*>(controller)->viewControllerIdentifier();
        return names;
    }

    std::unique_ptr<platform::ui::Window> window;
};
