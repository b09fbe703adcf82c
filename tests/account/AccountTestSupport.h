#pragma once

// The account screens' test world: the backend services' one (local backend, bootstrap,
// tenant, login on demand) with a window whose tab shows the screen under test.

#include "ServiceTestSupport.h"

#include "MZRBaseVUVITemplateViewController.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRNavigationController.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Log.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "web/WebView.h"

#include <QWebEnginePage>

#include <unistd.h>

namespace accounttest {

// The engine's first page takes a while to come up.
constexpr int kPageTimeoutMs = 20000;

class AccountTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        if (geteuid() == 0) {
            ASSERT_TRUE(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
                << "run as root, set QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --disable-gpu\" (scripts/run-tests.sh does)";
        }
        ServiceTest::SetUp();
    }
    void TearDown() override
    {
        m_window.reset();
        testsupport::drainEvents();
        ServiceTest::TearDown();
    }

    // The screen as the root of a tab, on screen; its navigation controller.
    MZRNavigationController* show(platform::ui::ViewController* screen)
    {
        auto* navigation = new MZRNavigationController(screen);
        m_tabBar = new platform::ui::TabBarController;
        m_tabBar->setViewControllers({navigation});
        m_window = std::make_unique<platform::ui::Window>();
        m_window->setRootViewController(m_tabBar);
        m_window->makeKeyAndVisible();
        testsupport::drainEvents();
        return navigation;
    }
    // Makes the bootstrap's tenant of the country current.
    static bool useMandant(const QString& country)
    {
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants()) {
            if (mandant->isMandantWithIdentifier(country)) {
                MZRMandant::setApplicationMandant(mandant);
                return true;
            }
        }
        return false;
    }
    static bool pageLoaded(MZRBaseVUVITemplateViewController* page)
    {
        if (!page->webView() || page->webView()->isLoading())
            return false;
        auto* storage = MZRViewControllerActivityIndicator::existingFor(*page);
        platform::ui::View* container = storage ? storage->activityIndicatorContainerView() : nullptr;
        return !container || !container->superview();
    }
    static bool waitForPage(MZRBaseVUVITemplateViewController* page, const QString& title)
    {
        return testsupport::runUntil(
            [page, title] { return pageLoaded(page) && page->webView()->page()->title() == title; }, kPageTimeoutMs);
    }
    static void click(MZRBaseVUVITemplateViewController* page, const QString& id)
    {
        page->webView()->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }

    platform::ui::TabBarController* m_tabBar = nullptr;
    std::unique_ptr<platform::ui::Window> m_window;
};

} // namespace accounttest
