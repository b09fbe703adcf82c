/*
 * Follows toasts over a test clock, from the call that presents them to their removal: fading,
 * queueing, the choice of the view they land on, their layout and the limited swipe hint. The
 * fixture makes a window with a root view controller the key window, and advance() moves the clock
 * and drains the events, on which fades and queues depend. Toasts for the same view wait for each
 * other, while another view has its own queue. A test therefore has to let earlier toasts run out
 * before it expects a new one to show at once.
 */
#include "InstalledTheme.h"
#include "GVKTheming.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRListToasts.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"
#include "MZRToastViewListToasts.h"

#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Window.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class Toasts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Toasts given no view go to what the key window's root shows, so the window needs a root
        // and has to be key before the first toast.
        root = new platform::ui::ViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
    // Looks at direct subviews, while toasts() searches the whole window. This one serves where it
    // matters which view a toast landed on.
    QList<MZRToastView*> toastsOn(platform::ui::View* view) const
    {
        QList<MZRToastView*> toasts;
        for (platform::ui::View* subview : view->subviews())
            if (auto* toast = qobject_cast<MZRToastView*>(subview))
                toasts << toast;
        return toasts;
    }
    QList<MZRToastView*> toasts() const { return window.findChildren<MZRToastView*>(); }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }

    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
    platform::ui::Window window;
    platform::ui::ViewController* root = nullptr;
};

TEST_F(Toasts, FadeInHoldFadeOutThenTheToastGoes)
{
    MZRToastView::presentToastWithTitle(QStringLiteral("Gemerkt"));
    ASSERT_EQ(toastsOn(root->view()).size(), 1);
    QPointer<MZRToastView> toast = toasts().first();
    EXPECT_EQ(toast->title(), QStringLiteral("Gemerkt"));
    // duration() is the hold alone; defaultDuration() spans the whole course, 0.5 + 2.0 + 0.5 = 3
    // seconds.
    EXPECT_EQ(toast->duration(), 2.0);
    EXPECT_EQ(toast->alpha(), 0.0);

    advance(0.25);
    EXPECT_GT(toast->alpha(), 0.0);
    EXPECT_LT(toast->alpha(), 1.0);
    advance(0.25);
    EXPECT_EQ(toast->alpha(), 1.0);
    advance(2.0);
    EXPECT_EQ(toast->alpha(), 1.0) << "held for 2 seconds";
    advance(0.25);
    EXPECT_LT(toast->alpha(), 1.0);
    ASSERT_FALSE(toast.isNull());
    advance(0.25);
    // The toast may be deleted already or just taken off its view. QPointer turns null in the
    // first case, so superview() is asked of a live toast alone.
    EXPECT_TRUE(toast.isNull() || !toast->superview());
    testsupport::drainEvents();
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(Toasts, ToastsComingWhileOneShowsFollowItOneByOneInTheirOrder)
{
    MZRToastView::presentToastWithTitle(QStringLiteral("Erster"));
    MZRToastView::presentAlertToastWithTitle(QStringLiteral("Zweiter"));
    MZRToastView::presentToastWithTitle(QStringLiteral("Dritter"), 1.0);
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first()->title(), QStringLiteral("Erster"));

    // 0.1 seconds short of the whole course the first toast must still stand; the last 0.1 ends it
    // and brings up the second in the same step.
    advance(MZRToastView::defaultDuration() - 0.1);
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first()->title(), QStringLiteral("Erster"));
    advance(0.1);
    ASSERT_EQ(toastsOn(root->view()).size(), 1);
    EXPECT_EQ(toastsOn(root->view()).first()->title(), QStringLiteral("Zweiter"));
    EXPECT_EQ(fontClass(*qobject_cast<platform::ui::Label*>(toastsOn(root->view()).first()->contentView())),
              QStringLiteral("FToWa"));

    // Another view is another target: its toast shows at once.
    auto* other = new platform::ui::View(QRectF(0, 0, 200, 200));
    root->view()->addSubview(other);
    MZRToastView::presentToastWithTitle(QStringLiteral("Anderswo"), 2.0, QPointF(), other, false);
    EXPECT_EQ(toastsOn(other).size(), 1);

    // Ends the second toast and the one on the other view, which ran beside it. The third is held
    // for 1.0 and needs 0.5 + 1.0 + 0.5 = 2 seconds, hence the shorter step after it.
    advance(MZRToastView::defaultDuration());
    ASSERT_EQ(toastsOn(root->view()).size(), 1);
    EXPECT_EQ(toastsOn(root->view()).first()->title(), QStringLiteral("Dritter"));
    EXPECT_EQ(toastsOn(root->view()).first()->duration(), 1.0);
    advance(2.0);
    testsupport::drainEvents();
    EXPECT_TRUE(toasts().isEmpty());
}

// A view watched for its end once, however many bursts of toasts wait for it.
TEST_F(Toasts, BurstsOfToastsWatchTheirViewOnce)
{
    class Watched : public platform::ui::View {
    public:
        using View::View;
        // QObject::receivers() is protected, so counting the listeners of destroyed() takes a
        // subclass.
        int endListeners() const { return receivers(SIGNAL(destroyed(QObject*))); }
    };
    auto* target = new Watched(QRectF(0, 0, 200, 200));
    root->view()->addSubview(target);
    const int before = target->endListeners();
    // A burst needs 2 x (0.5 + 1.0 + 0.5) = 4 seconds and must be over before the next starts, so
    // the target's queue runs empty three times.
    for (int burst = 0; burst < 3; ++burst) {
        MZRToastView::presentToastWithTitle(QStringLiteral("Erster"), 1.0, QPointF(), target, false);
        MZRToastView::presentToastWithTitle(QStringLiteral("Zweiter"), 1.0, QPointF(), target, false);
        advance(4.0);
        ASSERT_TRUE(toastsOn(target).isEmpty()) << "burst " << burst;
    }
    // One listener stays on the view: one per burst would give before + 3, one per toast before +
    // 6.
    EXPECT_EQ(target->endListeners(), before + 1);
}

// A toast deleted by someone else makes room for the next one too; toasts waiting for a
// view that goes go with it.
TEST_F(Toasts, AWaitingToastFollowsADeletedOneAndGoesWithItsView)
{
    MZRToastView::presentToastWithTitle(QStringLiteral("Erster"));
    MZRToastView::presentToastWithTitle(QStringLiteral("Zweiter"));
    // The deletion comes at the start of the course and the clock is not moved, so it is the
    // deletion, not the end of a fade, that brings up the second toast.
    delete toasts().first();
    testsupport::drainEvents();
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first()->title(), QStringLiteral("Zweiter"));

    auto* other = new platform::ui::View(QRectF(0, 0, 200, 200));
    root->view()->addSubview(other);
    MZRToastView::presentToastWithTitle(QStringLiteral("Dort"), 2.0, QPointF(), other, false);
    MZRToastView::presentToastWithTitle(QStringLiteral("Dort auch"), 2.0, QPointF(), other, false);
    // Takes the showing toast and the waiting one with it. On the root "Zweiter" is still running,
    // and the two courses that follow outlast it.
    delete other;
    advance(2 * MZRToastView::defaultDuration());
    testsupport::drainEvents();
    EXPECT_TRUE(toasts().isEmpty());
}

// The two notices of a move between the lists: the second is due as the first ends.
TEST_F(Toasts, BothNoticesOfAMoveBetweenTheListsShow)
{
    const std::shared_ptr<MZRListToasts> previous = MZRListToasts::setShared(std::make_shared<MZRToastViewListToasts>());
    ASSERT_FALSE(MZRBackendService::isUserAuthenticated());
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(4711);
    // The article has to be in the cart first: adding it to the wishlist then also takes it out of
    // the cart, which brings the second notice.
    MZRArticleList::defaultShoppingCart().addArticle(article);
    QStringList seen;
    const auto note = [&] {
        for (MZRToastView* toast : toastsOn(root->view()))
            if (!seen.contains(toast->title()))
                seen << toast->title();
    };

    MZRBackendService::addArticleToWishlist(article, {});
    // 40 steps of 0.25 make 10 seconds, more than the 6 that two courses take. The sample comes
    // before the step, so the toast present at the start counts too.
    for (int step = 0; step < 40; ++step) {
        note();
        advance(0.25);
    }
    EXPECT_EQ(seen, (QStringList{platform::localizedString(QStringLiteral("article_button_add_to_wishlist_success")),
                                 platform::localizedString(QStringLiteral("article_button_remove_from_shoppingcart_success"))}));
    MZRListToasts::setShared(previous);
}

TEST_F(Toasts, AnInterruptedFadeStillEndsInRemoval)
{
    // Cut during the fade-in, and during the fade-out.
    for (const double cutAfter : {0.1, 2.7}) {
        MZRToastView::presentToastWithTitle(QStringLiteral("Unterbrochen"));
        ASSERT_EQ(toasts().size(), 1) << cutAfter;
        QPointer<MZRToastView> toast = toasts().first();
        advance(cutAfter);
        toast->stopAnimations();
        testsupport::drainEvents();
        advance(MZRToastView::defaultDuration());
        EXPECT_TRUE(toasts().isEmpty()) << cutAfter;

        // If the stopped toast had not given up its place in the queue, this one would wait behind
        // it and not show.
        MZRToastView::presentToastWithTitle(QStringLiteral("Später"));
        ASSERT_EQ(toasts().size(), 1) << "later toasts still show, " << cutAfter;
        advance(MZRToastView::defaultDuration());
        testsupport::drainEvents();
        EXPECT_TRUE(toasts().isEmpty());
    }
}

TEST_F(Toasts, AToastLandsOnTheScreenTheRootPresents)
{
    auto* presented = new platform::ui::ViewController;
    root->presentViewController(presented);
    MZRToastView::presentToastWithTitle(QStringLiteral("Oben"));
    EXPECT_EQ(toastsOn(presented->view()).size(), 1);
    EXPECT_TRUE(toastsOn(root->view()).isEmpty());
    // The 3 seconds let the toast's course run out and the dismissal finish; otherwise the next
    // part would start with the root still presenting.
    root->dismissViewController();
    advance(3);
    ASSERT_FALSE(root->presentedViewController());

    // A screen inside the root presents (the article page its review form): the toast is
    // on what it presents, not under it on the root.
    auto* child = new platform::ui::ViewController;
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    auto* form = new platform::ui::ViewController;
    child->presentViewController(form);
    MZRToastView::presentToastWithTitle(QStringLiteral("Gesendet?"));
    EXPECT_EQ(toastsOn(form->view()).size(), 1);
    EXPECT_TRUE(toastsOn(root->view()).isEmpty());

    // Without a key window's root there is nowhere to show.
    platform::ui::Window bare;
    // This window has no root view controller and is now the key one, so a toast without a view
    // finds no target.
    bare.makeKeyAndVisible();
    MZRToastView::presentToastWithTitle(QStringLiteral("Nirgends"));
    EXPECT_TRUE(bare.findChildren<MZRToastView*>().isEmpty());
}

TEST_F(Toasts, ALongTitleWrapsAndTheToastFramesIt)
{
    const QString title = QStringLiteral("Der Artikel wurde Ihrer Merkliste hinzugefügt und ist dort jederzeit für Sie zu finden.");
    MZRToastView::presentToastWithTitle(title, 2.0, QPointF(10, -40), nullptr, false);
    ASSERT_EQ(toasts().size(), 1);
    MZRToastView* toast = toasts().first();
    auto* label = qobject_cast<platform::ui::Label*>(toast->contentView());
    ASSERT_TRUE(label);
    EXPECT_EQ(fontClass(*label), QStringLiteral("FTo"));
    EXPECT_EQ(label->textAlignment(), platform::ui::Label::TextAlignment::Center);
    EXPECT_LE(label->frame().width(), 240.0);
    EXPECT_GT(label->frame().height(), 2 * label->font().pointSize()) << "several lines";
    // The margins are fixed, 45 in width and 55 in height; with the label centred that is 22.5 at
    // either side and 27.5 above and below.
    EXPECT_EQ(toast->frame().size(), label->frame().size() + QSizeF(45, 55));
    EXPECT_EQ(toast->frame().center(), root->view()->bounds().center() + QPointF(10, -40));
    toast->layoutIfNeeded();
    EXPECT_EQ(label->frame().center(), toast->bounds().center());

    // Touches go through to what lies below.
    EXPECT_EQ(root->view()->hitTest(toast->frame().center()), root->view());

    advance(0.5);
    EXPECT_TRUE(testsupport::screenshot(&window, testsupport::screenshotPath(QStringLiteral("mzr-toast.png"))));
}

TEST_F(Toasts, TheOfflineToastIsAnAlertToast)
{
    MZRToastView::presentGenericOfflineToast();
    ASSERT_EQ(toasts().size(), 1);
    const auto* label = qobject_cast<platform::ui::Label*>(toasts().first()->contentView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), platform::localizedString(QStringLiteral("generic_no_connection")));
    EXPECT_EQ(fontClass(*label), QStringLiteral("FToWa"));
    EXPECT_EQ(toasts().first()->duration(), 2.0);
}

TEST_F(Toasts, TheSwipeHintShowsThreeTimesInTheAppsLife)
{
    platform::ui::View* screen = root->view();
    const auto count = [] {
        return platform::UserDefaults::standardUserDefaults().integerForKey(MZRToastView::kMZRToastSwipeHintCount);
    };
    struct Step {
        bool anotherToastShowing;
        bool relaunchBefore;
        bool shown; // at once
        qint64 countAfter;
    };
    // The count lives in the user defaults, so a relaunch does not reset it. It goes up when the
    // hint is taken on, not when it appears: in the second step it reads 2 while the other toast
    // still stands. Once it is 3 the hint is refused, with or without a relaunch.
    const QList<Step> steps{
        {false, false, true, 1},
        {true, false, false, 2}, // waits for the other toast, then shows: counted
        {false, true, true, 3},
        {false, true, false, 3},
        {false, false, false, 3},
    };
    for (int i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.relaunchBefore)
            home.relaunch();
        if (step.anotherToastShowing)
            MZRToastView::presentToastWithTitle(QStringLiteral("Schon da"));
        MZRToastView::presentSwipeHintToastOnView(screen);
        const QList<MZRToastView*> shown = toastsOn(screen);
        // The hint carries an image view where toasts with a title carry a label, which tells them
        // apart.
        const bool hintShown = !shown.isEmpty() && qobject_cast<platform::ui::ImageView*>(shown.first()->contentView());
        EXPECT_EQ(hintShown, step.shown) << "step " << i;
        EXPECT_EQ(count(), step.countAfter) << "step " << i;
        if (hintShown) {
            EXPECT_FALSE(static_cast<platform::ui::ImageView*>(shown.first()->contentView())->image().isNull());
        }
        advance(MZRToastView::defaultDuration());
        if (step.anotherToastShowing) {
            const QList<MZRToastView*> after = toastsOn(screen);
            EXPECT_TRUE(after.size() == 1 && qobject_cast<platform::ui::ImageView*>(after.first()->contentView()))
                << "the hint follows the other toast, step " << i;
            // The course before this one belonged to the other toast; the hint that followed needs
            // its own.
            advance(MZRToastView::defaultDuration());
        }
        testsupport::drainEvents();
        ASSERT_TRUE(toasts().isEmpty()) << "step " << i;
    }
}

} // namespace
