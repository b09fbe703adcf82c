/*
 * Checks a form sheet that wraps a screen in its own navigation stack: the bar and close button it
 * supplies, the colours its bar items take, and what it tells the screen on dismissal. The device
 * idiom and the appearance registry are shared by the whole process, so the fixture sets both
 * before it builds any screen and puts them back last. Dismissal reports arrive in two steps,
 * "will" inside the call while the sheet is still presented and "did" later from the event loop,
 * so the tests wait for the second one.
 */
#include "InstalledTheme.h"

#include "GVKTheming.h"
#include "MZRAppearance.h"
#include "MZRBaseViewController.h"
#include "MZRFormSheetRootViewController.h"
#include "MZRFormSheetViewController.h"
#include "MZROptionsBarButtonItem.h"
#include "MZROptionsNavigationBar.h"
#include "MZRShoppingCartBarButtonItem.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/AppearanceRegistry.h"
#include "ui/BarButton.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using platform::Device;
using platform::ui::BarButtonItem;
using platform::ui::ViewController;
using platform::ui::Window;

namespace {

// A screen that records what the sheet tells it, with whether the sheet was still shown.
class DidDismissOnly : public ViewController, public MZRFormSheetRootViewControllerDidDismiss {
public:
    // Keeps a reference, so the string list must outlive the screen. The tests hold it as a local
    // variable and read it after the sheet has gone.
    explicit DidDismissOnly(QStringList& calls) : m_calls(calls) {}
    void formSheetViewControllerDidDismiss(MZRFormSheetViewController& sheet) override
    {
        // A sheet that still has a presenter is still shown, so the recorded text also proves when
        // the message came.
        m_calls << (sheet.presentingViewController() ? "did, still shown" : "did");
    }

private:
    QStringList& m_calls;
};

// Keeps the two messages apart: "did" goes through the base class to the list given to the
// constructor, "will" to m_own. calls() returns only the latter.
class BothMessages : public DidDismissOnly, public MZRFormSheetRootViewControllerWillDismiss {
public:
    using DidDismissOnly::DidDismissOnly;
    void formSheetViewControllerWillDismiss(MZRFormSheetViewController& sheet) override
    {
        calls() << (sheet.presentingViewController() ? "will, still shown" : "will");
    }
    QStringList& calls() { return m_own; }
    QStringList m_own;
};

// The app's theme and bar look, in a registry of the test's own, on a tablet.
class FormSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        Device::setIdiom(Device::Idiom::Pad);
        // Comes before setupNavigationBar(), so that the app's look is written to this test's
        // registry and not to the shared one.
        platform::ui::AppearanceRegistry::setShared(&registry);
        MZRAppearance::sharedInstance().setupNavigationBar();
        // The screen size is read after the idiom was set, so the window matches the tablet.
        window = std::make_unique<Window>(QRectF(QPointF(), Device::screenSize()));
        presenter = new ViewController;
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window and the objects queued for deletion go while the registry is still installed.
        // The shared pointer is then cleared, because it would otherwise dangle once the fixture's
        // registry member is destroyed.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::AppearanceRegistry::setShared(nullptr);
        Device::setIdiom(idiom);
    }

    MZRFormSheetViewController* present(ViewController* screen)
    {
        auto* sheet = new MZRFormSheetViewController(screen);
        presenter->presentViewController(sheet);
        // Lays the bar out at once, so that tests can read its frame and buttons without running
        // the event loop.
        sheet->view()->layoutIfNeeded();
        return sheet;
    }

    // Initialised when the fixture is constructed, before SetUp changes the idiom, so it holds the
    // value TearDown has to restore.
    Device::Idiom idiom = Device::idiom();
    InstalledTheme theme;
    testsupport::TemporaryHome home;
    platform::ui::AppearanceRegistry registry;
    std::unique_ptr<Window> window;
    ViewController* presenter = nullptr;
};

TEST_F(FormSheet, ShowsItsScreenUnderTheOptionsBarWithACloseCross)
{
    auto* screen = new ViewController;
    screen->setTitle(QStringLiteral("Anmelden"));
    // A button of the screen's own, there to show that the sheet's close button takes its place
    // and is not added beside it.
    screen->setRightBarButton(QStringLiteral("Hilfe"), [] {});
    MZRFormSheetViewController* sheet = present(screen);

    EXPECT_EQ(sheet->modalPresentationStyle(), ViewController::ModalPresentationStyle::FormSheet);
    auto* bar = qobject_cast<MZROptionsNavigationBar*>(sheet->navigationBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame().height(), 44);
    const QList<BarButtonItem*> right = screen->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 1) << "the close button replaces the screen's own";
    auto* close = qobject_cast<MZROptionsBarButtonItem*>(right.first());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->systemItem(), BarButtonItem::SystemItem::Stop);
}

// The bar's buttons get their tint from the appearance; the close cross keeps its own.
TEST_F(FormSheet, TheCloseCrossKeepsItsOwnTint)
{
    const platform::ui::Color red(1, 0, 0);
    // Registered before the sheet is made, for bar buttons inside this kind of bar only.
    registry.setValueWhenContainedIn(QStringLiteral("MZROptionsNavigationBar"), QStringLiteral("BarButton"),
                                     platform::ui::View::kTintColorKey, red.toVariant());
    auto* screen = new ViewController;
    MZRFormSheetViewController* sheet = present(screen);
    // The control: this ordinary button must turn red. Without it, a rule that had no effect would
    // let the close button pass as well.
    auto* other = new BarButtonItem(QStringLiteral("Weiter"));
    screen->navigationItem()->setLeftBarButtonItem(other);
    sheet->view()->layoutIfNeeded();

    BarButtonItem* close = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(close->button(), nullptr);
    EXPECT_EQ(close->button()->superview(), sheet->navigationBar());
    EXPECT_EQ(close->button()->tintColor(), gvk_colorWithName(QStringLiteral("CMNavItSel")));
    EXPECT_EQ(other->button()->tintColor(), red);
}

// A screen pushed inside a sheet (the login form's "Passwort vergessen?", a region of the
// store picker) shows its back title and, on the phone, the cart on the sheet's light bar:
// both in the sheet bar's colour, not in the white of the app's dark bar.
TEST_F(FormSheet, APushedScreensBackTitleAndCartTakeTheSheetBarsColour)
{
    // The local idiom hides the fixture's member of the same name, which keeps the saved value for
    // TearDown.
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Pad ? "tablet" : "phone");
        Device::setIdiom(idiom);
        auto* root = new ViewController;
        root->setTitle(QStringLiteral("Anmelden"));
        MZRFormSheetViewController* sheet = present(root);
        auto* pushed = new MZRBaseViewController;
        sheet->pushViewController(pushed, false);
        testsupport::drainEvents();
        sheet->view()->layoutIfNeeded();

        const platform::ui::Color sheetItem = gvk_colorWithName(QStringLiteral("CB2"));
        platform::ui::BarButton* back = sheet->navigationBar()->backButton();
        ASSERT_FALSE(back->isHidden());
        EXPECT_EQ(back->currentTitle(), QStringLiteral("Anmelden"));
        EXPECT_EQ(back->currentTitleColor(), sheetItem);

        // Only the phone pass looks for a cart; the tablet pass ends with the back title.
        if (idiom == Device::Idiom::Phone) {
            auto* cart = qobject_cast<MZRShoppingCartBarButtonItem*>(pushed->navigationItem()->rightBarButtonItem());
            ASSERT_NE(cart, nullptr) << "the phone's screens show the cart";
            auto* button = qobject_cast<platform::ui::Button*>(cart->customView());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->superview(), sheet->navigationBar());
            EXPECT_EQ(button->currentImage().renderingMode(), platform::ui::Image::RenderingMode::AlwaysTemplate)
                << "drawn in the tint it is given";
            EXPECT_EQ(button->imageView()->tintColor(), sheetItem);
        }
        // Frees the presenter before the next pass presents another sheet from it.
        sheet->dismissViewController();
        testsupport::drainEvents();
    }
}

// On the app's dark bar the same cart is white.
TEST_F(FormSheet, TheCartOfAScreenOutsideASheetIsWhite)
{
    Device::setIdiom(Device::Idiom::Phone);
    auto* screen = new MZRBaseViewController;
    // The same screen class in a plain navigation controller, so the difference in colour comes
    // from the surroundings and not from the screen.
    auto* navigation = new platform::ui::NavigationController(screen);
    presenter->presentViewController(navigation);
    navigation->view()->layoutIfNeeded();
    auto* cart = qobject_cast<MZRShoppingCartBarButtonItem*>(screen->navigationItem()->rightBarButtonItem());
    ASSERT_NE(cart, nullptr);
    auto* button = qobject_cast<platform::ui::Button*>(cart->customView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->imageView()->tintColor(), platform::ui::Color::whiteColor());
}

TEST_F(FormSheet, TheBarIs44HighWhateverSizeIsAsked)
{
    // Starts 60 high to show that neither the bar's own height nor the asked size counts: the
    // width is the bar's, the height 44. With a frame of 1024 by 32 the answer becomes 1024 by 44.
    MZROptionsNavigationBar bar(QRectF(0, 0, 540, 60));
    for (const QSizeF& asked : {QSizeF(100, 100), QSizeF(1024, 0), QSizeF(540, 44)})
        EXPECT_EQ(bar.sizeThatFits(asked), QSizeF(540, 44));
    bar.setFrame(QRectF(0, 0, 1024, 32));
    EXPECT_EQ(bar.sizeThatFits(QSizeF(10, 10)), QSizeF(1024, 44)) << "landscape width";
    EXPECT_TRUE(bar.backgroundImage(platform::ui::NavigationBar::BarMetrics::Default).isNull());
    EXPECT_EQ(bar.barTintColor(), gvk_colorWithName(QStringLiteral("CSf4")));
}

TEST_F(FormSheet, TheScreenHearsOnlyWhatItImplementsAndDidDismissAfterTheSheetHasGone)
{
    QStringList calls;
    QPointer<MZRFormSheetViewController> sheet = present(new DidDismissOnly(calls));
    testsupport::tap(sheet->navigationBar()->rightButton());
    // The presenter has let go of the sheet as soon as the tap returns, while the message is still
    // to come.
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(calls.isEmpty()) << "not within the tap";
    ASSERT_TRUE(testsupport::runUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{"did"});

    QStringList didCalls;
    auto* both = new BothMessages(didCalls);
    // This list lives inside the screen, so it is read straight after the dismissal, before events
    // run that may free the screen. didCalls belongs to the test and can be read later.
    QStringList& willCalls = both->calls();
    present(both)->dismissFromSuperViewAnimated(false);
    EXPECT_EQ(willCalls, QStringList{"will, still shown"});
    ASSERT_TRUE(testsupport::runUntil([&] { return !didCalls.isEmpty(); }));
    EXPECT_EQ(didCalls, QStringList{"did"});
}

TEST_F(FormSheet, ADismissalStartedElsewhereSendsNothing)
{
    QStringList calls;
    present(new DidDismissOnly(calls));
    // Goes through the presenter and not through the sheet's own close button or
    // dismissFromSuperViewAnimated(), the two ways that do report.
    presenter->dismissViewController();
    testsupport::drainEvents();
    // Events and queued deletions are both run before the check, so a late message, even one sent
    // while the sheet is destroyed, would be recorded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
