// Every modal screen closes by its own close, cancel or done button, pressed as the user
// presses it, on the phone and on the tablet.
#include "AppTestFixture.h"

#include "MZRArticleImagesViewController.h"
#include "MZRArticleReview.h"
#include "MZRBooksellerReviewViewController.h"
#include "MZRComplexOptionsTableViewController.h"
#include "MZRFloatingAlertTestViewController.h"
#include "MZRFormSheetViewController.h"
#include "MZRLinkedArticlesViewController.h"
#include "MZRLoginTableViewController.h"
#include "MZRMandantSelectionTableViewController.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZROAuthFlowViewController.h"
#include "MZROptionsController.h"
#include "MZRReadingSampleViewController.h"
#include "MZRReviewComposeViewController.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleSample.h"
#include "MZRShopWebPages.h"
#include "MZRStoreSelectionTableViewController.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QPointer>

#include <gtest/gtest.h>

using platform::Device;
using platform::ui::BarButtonItem;
using platform::ui::NavigationController;
using platform::ui::ViewController;

namespace {

// Gives each row that needs an article a new object, so no row sees what an earlier screen did to
// it. The sample carries the reading-sample type and a URL, which the reading sample's row has to
// find in order to have something to show.
std::shared_ptr<MZRShopArticle> articleWithReadingSample()
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(1001);
    article->setTitel(QStringLiteral("Die Insel der Lotsen"));
    auto sample = std::make_shared<MZRShopArticleSample>();
    sample->setSampleType(MZRShopArticleSample::SampleTypeReadingSample);
    sample->setSampleURL(QStringLiteral("https://leseprobe.example.org/1001/leseprobe.epub"));
    article->setArticleSamples({sample});
    return article;
}

// The screen the presented controller shows on top: its own, or a stack's top one.
ViewController* topScreen(ViewController* presented)
{
    // qobject_cast gives null for a screen presented without a stack, and for a null argument too.
    // So topScreen(nullptr) returns null, and barButton passes that on when nothing was presented.
    auto* stack = qobject_cast<NavigationController*>(presented);
    return stack ? stack->topViewController() : presented;
}

enum class Item { Left, Right };

// The button a bar item of the shown screen put into its bar.
QWidget* barButton(ViewController* presented, Item which)
{
    ViewController* screen = topScreen(presented);
    if (!screen)
        return nullptr;
    // The layout pass runs on the presented controller's view, the stack's where there is one,
    // before the item is asked for its view. Without a view the row would end with "no button to
    // press".
    presented->view()->layoutIfNeeded();
    BarButtonItem* item = which == Item::Left ? screen->navigationItem()->leftBarButtonItem()
                                              : screen->navigationItem()->rightBarButtonItem();
    return item ? item->view() : nullptr;
}

// Gives each row a new window, so that a screen one row leaves behind cannot be taken for the next
// row's.
class ModalCloseButtons : public AppTestFixture {
protected:
    void TearDown() override
    {
        // The old window goes and the pending events run while the test's idiom still holds. Only
        // then is the idiom from before the test put back, ahead of the base class's own clean-up.
        window.reset();
        testsupport::drainEvents();
        Device::setIdiom(idiom);
        AppTestFixture::TearDown();
    }

    // Builds a key window for the given idiom with an empty root controller to present on. The
    // idiom is set before the window is made, since the frame comes from Device::screenSize() and
    // the screens opened later read the idiom as well. The returned pointer is good until the next
    // call, which resets the window.
    ViewController* showPresenter(Device::Idiom deviceIdiom)
    {
        window.reset();
        testsupport::drainEvents();
        Device::setIdiom(deviceIdiom);
        window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), Device::screenSize()));
        auto* presenter = new ViewController;
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        // The result is dropped: the call is there so that the presenter's view exists before a
        // screen is presented on it.
        presenter->view();
        return presenter;
    }

    // Read while the fixture is constructed, so before showPresenter changes it; TearDown restores
    // this value.
    Device::Idiom idiom = Device::idiom();
};

// What a row opens: the control that closes it, and whether it has gone.
struct Opened {
    // Null when the screen or its bar item was not found; the test stops on that before it taps.
    QWidget* control = nullptr;
    // Called before the tap, where it must be false, and repeatedly after it, so it has to stay
    // callable once the screen is destroyed.
    std::function<bool()> gone;
};

// Takes each row through the same steps: a new presenter, open, find the button, check that the
// screen is up, tap, wait until it has gone. A missing button or a screen that did not show ends
// the whole test, while a screen that stays up fails its own row only and the loop goes on.
TEST_F(ModalCloseButtons, EachModalScreenClosesByItsOwnButton)
{
    // The QPointer becomes null if the presenter is destroyed. The answer is then false, so a row
    // passes only if the presenter outlives the screen it presented.
    const auto presentedGone = [](ViewController* presenter) {
        QPointer<ViewController> guard(presenter);
        return [guard] { return guard && !guard->presentedViewController(); };
    };
    // For screens the row presents itself: the stack supplies the navigation bar in which the
    // screen's bar item gets its button.
    const auto inStack = [](ViewController& presenter, ViewController* screen, Item which) {
        auto* stack = new NavigationController(screen);
        presenter.presentViewController(stack);
        return barButton(stack, which);
    };
    // The lambdas capture the two helpers above by reference, so the table must not outlive this
    // test body.
    const struct {
        const char* name;
        std::function<Opened(ViewController&)> open;
    } rows[] = {
        {"the reading sample's Fertig",
         [&](ViewController& presenter) {
             MZRReadingSampleViewController::showModalReadingSampleForArticle(articleWithReadingSample(), presenter);
             return Opened{barButton(presenter.presentedViewController(), Item::Right), presentedGone(&presenter)};
         }},
        {"the cover viewer's close",
         [&](ViewController& presenter) {
             auto* viewer = new MZRArticleImagesViewController({}, QSizeF(100, 150));
             return Opened{inStack(presenter, viewer, Item::Right), presentedGone(&presenter)};
         }},
        {"the login form's close",
         [&](ViewController& presenter) {
             // This call takes no presenter, yet the row looks for the form on its own one. The
             // form has to find that controller by itself.
             MZRLoginTableViewController::presentModalLoginViewControllerWithAuthenticationCompleteBlock([](bool) {});
             return Opened{barButton(presenter.presentedViewController(), Item::Right), presentedGone(&presenter)};
         }},
        {"the store picker's close",
         [&](ViewController& presenter) {
             MZRStoreSelectionTableViewController::presentForArticle(presenter, nullptr, nullptr);
             return Opened{barButton(presenter.presentedViewController(), Item::Right), presentedGone(&presenter)};
         }},
        {"the review form's cancel",
         [&](ViewController& presenter) {
             MZRReviewComposeViewController::showForArticle(articleWithReadingSample(), presenter, {});
             return Opened{barButton(presenter.presentedViewController(), Item::Left), presentedGone(&presenter)};
         }},
        {"the bookseller review's close",
         [&](ViewController& presenter) {
             MZRBooksellerReviewViewController::booksellerReviewViewControllerWithReview(std::make_shared<MZRArticleReview>())
                 ->presentOnViewController(presenter);
             return Opened{barButton(presenter.presentedViewController(), Item::Right), presentedGone(&presenter)};
         }},
        {"the graph search's close",
         [&](ViewController& presenter) {
             MZRMorvinNextSearchViewController::searchViewController()->presentOnViewController(presenter, QString(), false,
                                                                                               nullptr);
             return Opened{barButton(presenter.presentedViewController(), Item::Right), presentedGone(&presenter)};
         }},
        {"the format picker's close",
         [&](ViewController& presenter) {
             auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(articleWithReadingSample());
             picker->presentModalOnViewController(presenter);
             // The picker's button is its own and not a bar item, so barButton, with the layout
             // pass it makes, is not used and the view is laid out here.
             picker->view()->layoutIfNeeded();
             return Opened{picker->closeButton(), presentedGone(&presenter)};
         }},
        {"the terms page's Schließen",
         [&](ViewController& presenter) {
             (new MZRAGBViewController)->presentOnViewController(&presenter);
             return Opened{barButton(presenter.presentedViewController(), Item::Right), presentedGone(&presenter)};
         }},
        {"the tenant list's close",
         [&](ViewController& presenter) {
             presenter.presentViewController(new MZRFormSheetViewController(new MZRMandantSelectionTableViewController));
             return Opened{barButton(presenter.presentedViewController(), Item::Right), presentedGone(&presenter)};
         }},
        {"the filter sheet's close",
         [&](ViewController&) {
             // The sheet is followed through the returned pointer, not through the presenter. The
             // QPointer covers a sheet that is deleted on closing: deleted and no longer open both
             // count as gone.
             QPointer<MZRComplexOptionsTableViewController> sheet = MZROptionsController::showComplexOptions(
                 {}, {}, {}, QStringLiteral("Filter"), 1, 3, {}, {}, {}, {});
             testsupport::drainEvents();
             return Opened{sheet ? barButton(sheet, Item::Right) : nullptr, [sheet] { return !sheet || !sheet->isOpen(); }};
         }},
        {"the floating alert screen's close",
         [&](ViewController& presenter) {
             return Opened{inStack(presenter, new MZRFloatingAlertTestViewController, Item::Right), presentedGone(&presenter)};
         }},
        {"the login flow screen's close",
         [&](ViewController& presenter) {
             return Opened{inStack(presenter, new MZROAuthFlowViewController, Item::Right), presentedGone(&presenter)};
         }},
    };
    for (const Device::Idiom deviceIdiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        for (const auto& row : rows) {
            const std::string name = std::string(row.name) + (deviceIdiom == Device::Idiom::Pad ? ", tablet" : ", phone");
            SCOPED_TRACE(name);
            ViewController* presenter = showPresenter(deviceIdiom);
            const Opened opened = row.open(*presenter);
            ASSERT_TRUE(opened.control) << "no button to press";
            // Checked before the tap, or a screen that was not presented at all would count as
            // closed.
            ASSERT_FALSE(opened.gone()) << "not shown";
            testsupport::drainEvents();
            testsupport::tap(opened.control);
            // Waits up to 3000 ms, because the screen need not have gone by the time the tap
            // returns.
            EXPECT_TRUE(testsupport::runUntil(opened.gone, 3000)) << "still shown after its button was pressed";
        }
    }
}

} // namespace
