#include "AppTestFixture.h"

#include "MZRBaseVUVITemplateViewController.h"
#include "MZRDeveloperScreenOpener.h"
#include "MZRShopWebPages.h"
#include "MZRViewController_iPad.h"

#include "foundation/Device.h"

#include <unistd.h>

namespace {

using platform::Device;

// The browser engine's first page takes a while to come up.
constexpr int kPageTimeoutMs = 20000;

// The tablet's root tab bar with the shop's real information pages.
class TabletShopPagesTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        if (geteuid() == 0) {
            ASSERT_TRUE(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
                << "run as root, set QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --disable-gpu\" (scripts/run-tests.sh does)";
        }
        AppTestFixture::SetUp();
        MZRShopWebPages::registerTabScreens();
        m_previousIdiom = Device::idiom();
        m_previousOrientation = Device::orientation();
        Device::setIdiom(Device::Idiom::Pad);
    }
    void TearDown() override
    {
        AppTestFixture::TearDown();
        Device::setOrientation(m_previousOrientation);
        Device::setIdiom(m_previousIdiom);
    }

private:
    Device::Idiom m_previousIdiom = Device::Idiom::Phone;
    Device::Orientation m_previousOrientation = Device::Orientation::Portrait;
};

// Each information tab of the tablet asks the backend for its page as soon as it is
// chosen, whichever way the tablet is held.
TEST_F(TabletShopPagesTest, EachShopPageTabLoadsItsPageInEitherOrientation)
{
    const struct {
        const char* identifier;
        const char* path;
    } pages[] = {
        {"MZRHelpViewController", "/web/de/help"},
        {"MZRImprintViewController", "/web/de/imprint"},
        {"MZRPrivacyPolicyViewController", "/web/de/privacy"},
        {"MZRAGBViewController", "/web/de/terms"},
    };
    for (const auto orientation : {Device::Orientation::Portrait, Device::Orientation::Landscape}) {
        SCOPED_TRACE(orientation == Device::Orientation::Landscape ? "landscape" : "portrait");
        Device::setOrientation(orientation);
        MZRViewController& tabBar = showTabBar<MZRViewController_iPad>();
        for (const auto& page : pages) {
            SCOPED_TRACE(page.identifier);
            const size_t before = backend.requestsTo(page.path).size();
            ASSERT_TRUE(tabBar.moveToViewControllerWithIdentifier(QString::fromLatin1(page.identifier)));
            ASSERT_TRUE(testsupport::runUntil([&] { return backend.requestsTo(page.path).size() > before; }, kPageTimeoutMs));
        }
        window.reset();
        testsupport::drainEvents();
    }
}

// A picture of a shop page tab (`--tab ... --screenshot`) is taken once the page inside
// the tablet's container has loaded, not while it is still white.
TEST_F(TabletShopPagesTest, AShopPageTabIsReadyForItsPictureOnceThePageHasLoaded)
{
    MZRViewController& tabBar = showTabBar<MZRViewController_iPad>();
    MZRDeveloperScreenOpener opener(QStringLiteral("MZRHelpViewController"), QString());
    int status = -1;
    bool pageLoadedWhenReady = false;
    opener.open(tabBar, [&](int result, const QString&) {
        status = result;
        const auto* container = qobject_cast<MZRBaseVUVITemplateViewController_iPad*>(opener.openedScreen());
        const auto* page = container ? qobject_cast<MZRBaseVUVITemplateViewController*>(container->childViewController())
                                     : nullptr;
        pageLoadedWhenReady = page && !page->isLoadingFirstContent() && !backend.requestsTo("/web/de/help").empty();
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return status != -1; }, kPageTimeoutMs));
    EXPECT_EQ(status, MZRDeveloperScreenOpener::kStatusReady);
    EXPECT_TRUE(pageLoadedWhenReady);
}

} // namespace
