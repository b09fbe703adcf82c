#pragma once

// A shop screen's world: the local backend's bootstrap and tenant, an object store of
// its own with the category tree loaded, the app's theme, and a phone window.

#include "InstalledTheme.h"
#include "ServiceTestSupport.h"
#include "TestSupport.h"

#include "MZRBackendService.h"
#include "MZRCoreDataController.h"
#include "MZRShopCategory.h"

#include "foundation/Device.h"
#include "ui/Window.h"

#include <QUrlQuery>

#include <memory>

namespace shoptest {

// Sets the orientation for one test and puts the previous one back.
class OrientationScope {
public:
    explicit OrientationScope(platform::Device::Orientation orientation) : m_previous(platform::Device::orientation())
    {
        platform::Device::setOrientation(orientation);
    }
    ~OrientationScope() { platform::Device::setOrientation(m_previous); }
    OrientationScope(const OrientationScope&) = delete;
    OrientationScope& operator=(const OrientationScope&) = delete;

private:
    platform::Device::Orientation m_previous;
};

class ShopTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previousStore = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
        if (coldStart)
            return;
        bool done = false;
        MZRBackendService::initCategoryTreeWithCompletion([&done](bool, const platform::Error&) { done = true; });
        ASSERT_TRUE(runUntil([&done] { return done; }));
        ASSERT_TRUE(MZRShopCategory::rootCategory());
        backend.clearRequests();
    }
    void TearDown() override
    {
        settle();
        window.setRootViewController(nullptr);
        if (m_previousStore)
            MZRCoreDataController::setDefaultController(m_previousStore);
        ServiceTest::TearDown();
    }

    // Runs the event loop until the condition holds; the virtual clock moves on by the
    // pipeline's resend delay only when the loop has run dry, as a spinning indicator's
    // steps would otherwise race it past the requests' time-outs.
    bool waitFor(const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (testsupport::runUntil(condition, 500))
                return true;
            home.clock().advance(2.0);
        }
        return condition();
    }

    // The category tree requests asking for `depth` levels.
    std::size_t treeRequestsWithDepth(int depth) const
    {
        std::size_t count = 0;
        for (const auto& request : requestsTo("/rest/de/navigation/tree"))
            count += QUrlQuery(QString::fromStdString(request.query)).queryItemValue("tiefe") == QString::number(depth);
        return count;
    }

    // Set by a test's constructor: no category tree is loaded before it starts.
    bool coldStart = false;
    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};

private:
    std::shared_ptr<MZRCoreDataController> m_previousStore;
};

} // namespace shoptest
