// The review form: its send rule, its placeholder, cancelling and sending against the
// local backend (one review per send, the buttons while it is on its way), the sheet on
// the tablet, and the article page that reloads after a sent review.
#include "ArticlePageFixture.h"

#include "MZRBackendService.h"
#include "MZRFormSheetViewController.h"
#include "MZRNavigationBarItems.h"
#include "MZRReviewComposeView.h"
#include "MZRReviewComposeViewController.h"
#include "MZRToastView.h"
#include "MZRUserProfile.h"

#include "SyntheticTap.h"

#include "analytics/UsageEventReporter.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "net/Reachability.h"
#include "ui/BarButtonItem.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/StarRatingControl.h"
#include "ui/TextField.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace articletest;

namespace {

QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

// `count` words of a review.
QString words(int count)
{
    static const QStringList pool = QStringLiteral(
        "Ein ruhiges Buch ueber einen Winter am See mit klugen Figuren und einer Sprache die lange nachklingt "
        "weil jede Szene genau beobachtet ist und nichts zu viel gesagt wird")
                                        .split(u' ');
    QStringList chosen;
    for (int i = 0; i < count; ++i)
        chosen << pool.at(i % pool.size());
    return chosen.join(u' ');
}

// A form on its own at the phone's size.
void layOut(MZRReviewComposeViewController& form)
{
    form.view()->setFrame(QRectF(0, 0, 375, 603));
    form.view()->layoutIfNeeded();
}

// What the user does: a click on the last star wanted, then typing title and text.
void enter(MZRReviewComposeViewController& form, int stars, const QString& title, const QString& review)
{
    platform::ui::StarRatingControl* rating = form.ratingView();
    if (stars > 0) {
        const QRectF star = rating->starBounds(stars - 1);
        testsupport::tap(rating, star.center());
    }
    if (!title.isEmpty())
        QTest::keyClicks(form.titleTextField()->findChild<QLineEdit*>(), title);
    if (!review.isEmpty())
        QTest::keyClicks(form.reviewTextView()->findChild<QPlainTextEdit*>(), review);
}

class EventRecorder : public platform::analytics::UsageEventReporter {
public:
    explicit EventRecorder(QStringList* log) : m_log(log) {}
    void logCustomEvent(const QString& name, const QVariantMap& attributes) override
    {
        *m_log << QStringLiteral("event %1%2").arg(name, attributes.isEmpty() ? QString() : QStringLiteral(" with attributes"));
    }

private:
    QStringList* m_log;
};

class ReviewForm : public ArticlePageTest {
protected:
    void SetUp() override
    {
        ArticlePageTest::SetUp();
        previousReporter = platform::analytics::UsageEventReporter::setShared(std::make_shared<EventRecorder>(&log));
    }
    void TearDown() override
    {
        platform::analytics::UsageEventReporter::setShared(previousReporter);
        platform::net::Reachability::setShared(previousReachability);
        ArticlePageTest::TearDown();
    }
    // The book 1101 loaded for the logged-in customer, who has a reviewer profile.
    MZRArticleDetailBaseViewController* openAsReviewer()
    {
        const bool profiled = login() && waitFor([] {
            const auto profile = MZRBackendService::userProfile();
            return profile && profile->userId() == u"100001";
        });
        auto* page = profiled ? open(QStringLiteral("1101")) : nullptr;
        return page && loaded(page) ? page : nullptr;
    }

    // The form for the backend's article 1101, presented on the root screen.
    MZRReviewComposeViewController* show()
    {
        auto article = fixtureArticle(1101);
        form = MZRReviewComposeViewController::showForArticle(article, *navigation, [this](bool cancelled) {
            log << QStringLiteral("closed %1").arg(cancelled ? u"YES" : u"NO");
        });
        window.layoutIfNeeded();
        return form;
    }
    MZRFormSheetViewController* sheet() const
    {
        return qobject_cast<MZRFormSheetViewController*>(navigation->presentedViewController());
    }
    std::vector<samplebackend::RecordedRequest> sentReviews() const
    {
        std::vector<samplebackend::RecordedRequest> posts;
        for (const auto& request : requestsTo("/rest/reviews/artikel/1101"))
            if (request.method == "POST")
                posts.push_back(request);
        return posts;
    }
    QStringList toastTitles() const
    {
        QStringList titles;
        for (auto* toast : window.findChildren<MZRToastView*>())
            titles << toast->title();
        return titles;
    }
    void goOffline()
    {
        previousReachability = platform::net::Reachability::setShared(
            platform::net::Reachability::fixed(platform::net::Reachability::Status::NotReachable));
    }

    QPointer<MZRReviewComposeViewController> form;
    QStringList log;
    std::shared_ptr<platform::analytics::UsageEventReporter> previousReporter;
    std::shared_ptr<platform::net::Reachability> previousReachability;
};

// Send is enabled exactly when there is a star, a title of at least one character (a
// space counts) and twenty words (punctuation is none). The hint over the stars goes with
// the first star.
TEST_F(ReviewForm, SendFollowsStarsTitleAndTwentyWords)
{
    const struct {
        const char* name;
        int stars;
        QString title;
        QString review;
        bool enabled;
    } cases[] = {
        {"nothing", 0, QString(), QString(), false},
        {"one star, title, 20 words", 1, QStringLiteral("Gut"), words(20), true},
        {"no star", 0, QStringLiteral("Gut"), words(20), false},
        {"19 words", 5, QStringLiteral("Gut"), words(19), false},
        {"19 words and punctuation", 5, QStringLiteral("Gut"), words(19) + QStringLiteral(" , . ! ? - ..."), false},
        {"20 words between punctuation", 2, QStringLiteral("Gut"), words(20).replace(u' ', QStringLiteral(", ")), true},
        {"a space for a title", 3, QStringLiteral(" "), words(20), true},
        {"no title", 3, QString(), words(25), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MZRReviewComposeViewController screen;
        layOut(screen);
        enter(screen, c.stars, c.title, c.review);
        EXPECT_EQ(screen.sendButton()->isEnabled(), c.enabled);
        EXPECT_EQ(screen.swipeHintLabel()->isHidden(), c.stars > 0);
    }
}

// Emptying the text shows its placeholder again and takes Send away.
TEST_F(ReviewForm, EmptiedTextShowsThePlaceholderAgain)
{
    MZRReviewComposeViewController screen;
    layOut(screen);
    EXPECT_FALSE(screen.reviewTextPlaceholderLabel()->isHidden());
    EXPECT_TRUE(screen.reviewTextPlaceholderLabel()->text().contains(QStringLiteral("20")));
    enter(screen, 4, QStringLiteral("Gut"), words(20));
    EXPECT_TRUE(screen.reviewTextPlaceholderLabel()->isHidden());
    EXPECT_TRUE(screen.sendButton()->isEnabled());
    auto* edit = screen.reviewTextView()->findChild<QPlainTextEdit*>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(screen.reviewTextView()->text().isEmpty());
    EXPECT_FALSE(screen.reviewTextPlaceholderLabel()->isHidden());
    EXPECT_FALSE(screen.sendButton()->isEnabled());
}

// In its sheet the form has Cancel and Send (in place of the sheet's close button) and
// none of the shared bar items; on the tablet the sheet is 330 x 250 points and the
// keyboard never moves the form's bottom, on the phone it does.
TEST_F(ReviewForm, TheSheetAndTheKeyboardOnPhoneAndTablet)
{
    for (const auto idiom : {platform::Device::Idiom::Phone, platform::Device::Idiom::Pad}) {
        const bool pad = idiom == platform::Device::Idiom::Pad;
        SCOPED_TRACE(pad ? "tablet" : "phone");
        const testsupport::IdiomScope scope(idiom);
        show();
        ASSERT_TRUE(sheet() && form);
        EXPECT_EQ(sheet()->viewControllers().value(0), form.data());
        EXPECT_EQ(form->navigationItem()->rightBarButtonItems(), QList<platform::ui::BarButtonItem*>{form->sendButton()});
        EXPECT_EQ(form->navigationItem()->leftBarButtonItem(), form->cancelButton());
        EXPECT_EQ(mzr_navigationBarItems(*form), 0u);
        EXPECT_EQ(form->title(), text("webshop_detail_my_review"));
        if (pad)
            EXPECT_EQ(sheet()->view()->frame().size(), QSizeF(330, 250));
        else
            EXPECT_EQ(sheet()->view()->frame().size(), window.bounds().size());

        auto& center = platform::NotificationCenter::defaultCenter();
        center.post(platform::ui::UIKeyboardDidShowNotification, nullptr,
                    {{platform::ui::UIKeyboardFrameEndUserInfoKey, QRectF(0, 451, 375, 216)}});
        EXPECT_EQ(form->composeView()->bottomDistance(), pad ? 0.0 : 216.0);
        center.post(platform::ui::UIKeyboardWillHideNotification, nullptr,
                    {{platform::ui::UIKeyboardFrameEndUserInfoKey, QRectF(0, 667, 375, 216)}});
        EXPECT_EQ(form->composeView()->bottomDistance(), 0.0);

        testsupport::tap(form->cancelButton()->view());
        ASSERT_TRUE(waitFor([this] { return !sheet(); }));
    }
}

// Cancel closes the form and then tells YES, once; nothing is sent.
TEST_F(ReviewForm, CancelSendsNothingAndTellsOnceAfterClosing)
{
    ASSERT_TRUE(login());
    show();
    enter(*form, 3, QStringLiteral("Gut"), words(20));
    form->cancelAction();
    form->cancelAction();
    form->sendReview();
    EXPECT_TRUE(log.isEmpty()) << "told only once the form has gone";
    ASSERT_TRUE(waitFor([this] { return !log.isEmpty(); }));
    settle();
    EXPECT_FALSE(sheet());
    EXPECT_EQ(log, QStringList{QStringLiteral("closed YES")});
    EXPECT_TRUE(sentReviews().empty());
}

// A sent review goes once with its stars, title and text; the form closes, tells NO and
// then logs "Write review".
TEST_F(ReviewForm, ASentReviewClosesTheFormThenLogsOnce)
{
    ASSERT_TRUE(login());
    show();
    enter(*form, 3, QStringLiteral("Gut"), words(20));
    window.layoutIfNeeded();
    EXPECT_TRUE(testsupport::screenshot(&window, testsupport::screenshotPath(QStringLiteral("mzr-review-form-filled.png"))));
    testsupport::tap(form->sendButton()->view());
    ASSERT_TRUE(waitFor([this] { return !log.isEmpty(); }));
    settle();
    EXPECT_FALSE(sheet());
    EXPECT_EQ(log, (QStringList{QStringLiteral("closed NO"), QStringLiteral("event Write review")}));
    const auto posts = sentReviews();
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(posts[0].body)).object();
    EXPECT_EQ(body.value("bewertung").toString(), QStringLiteral("30"));
    EXPECT_EQ(body.value("titel").toString(), QStringLiteral("Gut"));
    EXPECT_EQ(body.value("text").toString(), words(20));
}

// A failed send keeps the form open with the input: online with the error text, offline
// with the offline toast.
TEST_F(ReviewForm, AFailedSendKeepsTheInputAndSaysWhy)
{
    ASSERT_TRUE(login());
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        show();
        enter(*form, 4, QStringLiteral("Gut"), words(20));
        backend.addFault({.path = "/rest/reviews/artikel/1101", .method = "POST", .status = 500});
        if (offline)
            goOffline();
        form->sendReview();
        ASSERT_TRUE(waitFor([this] { return form && !form->isSending(); }));
        settle();
        const QString expected = offline ? text("generic_no_connection") : text("webshop_detail_write_review_error_text");
        EXPECT_TRUE(toastTitles().contains(expected)) << qPrintable(toastTitles().join('|'));
        EXPECT_TRUE(sheet());
        EXPECT_EQ(form->ratingView()->rating(), 4);
        EXPECT_EQ(form->titleTextField()->text(), QStringLiteral("Gut"));
        EXPECT_EQ(form->reviewTextView()->text(), words(20));
        EXPECT_TRUE(log.isEmpty());
        platform::net::Reachability::setShared(previousReachability);
        previousReachability = nullptr;
        form->cancelAction();
        ASSERT_TRUE(waitFor([this] { return !sheet() && !log.isEmpty(); }));
        log.clear();
        home.clock().advance(10.0);
        settle();
    }
}

// While a review is on its way Send and Cancel are off: a second tap sends nothing and
// cancelling cannot close the form under it. After a failure both are usable again.
TEST_F(ReviewForm, AReviewOnItsWayCanNeitherGoTwiceNorBeCancelled)
{
    ASSERT_TRUE(login());
    show();
    enter(*form, 2, QStringLiteral("Gut"), words(20));
    backend.addFault({.path = "/rest/reviews/artikel/1101", .method = "POST", .status = 500});
    testsupport::tap(form->sendButton()->view());
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_FALSE(form->cancelButton()->isEnabled());
    testsupport::tap(form->sendButton()->view());
    testsupport::tap(form->cancelButton()->view());
    ASSERT_TRUE(waitFor([this] { return form && !form->isSending(); }));
    settle();
    EXPECT_EQ(sentReviews().size(), 1u);
    EXPECT_TRUE(sheet()) << "still open after the failure";
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(form->sendButton()->isEnabled());
    EXPECT_TRUE(form->cancelButton()->isEnabled());
}

// On the article page a reviewer gets the form; a sent review loads the article afresh,
// a cancelled form loads nothing.
TEST_F(ReviewForm, ASentReviewReloadsTheArticleACancelledFormDoesNot)
{
    auto* page = openAsReviewer();
    ASSERT_TRUE(page);
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send ? "sent" : "cancelled");
        backend.clearRequests();
        page->performAction(QStringLiteral("writeReview"));
        MZRReviewComposeViewController* shown = nullptr;
        ASSERT_TRUE(waitFor([&] {
            auto* presented = qobject_cast<MZRFormSheetViewController*>(page->presentedViewController());
            shown = presented ? qobject_cast<MZRReviewComposeViewController*>(presented->topViewController()) : nullptr;
            return shown != nullptr;
        }));
        EXPECT_EQ(shown->article(), page->article());
        window.layoutIfNeeded();
        if (send) {
            enter(*shown, 5, QStringLiteral("Gut"), words(20));
            shown->sendReview();
            ASSERT_TRUE(waitFor([&] { return detailRequests(1101) == 1; }));
            ASSERT_TRUE(loaded(page));
            EXPECT_TRUE(page->helper()->hasFullMetaData());
        } else {
            shown->cancelAction();
            ASSERT_TRUE(waitFor([&] { return !page->presentedViewController(); }));
            settle();
            home.clock().advance(5.0);
            settle();
            EXPECT_EQ(detailRequests(1101), 0u);
        }
    }
}

// The reviewer lookup answers after the user left the page (another screen over it, as a
// swipe to the next article leaves it too): no form opens over what the user sees now.
TEST_F(ReviewForm, ALookupAnsweredAfterThePageWasLeftOpensNoForm)
{
    auto* page = openAsReviewer();
    ASSERT_TRUE(page);
    backend.addFault({.path = "/rest/reviewers/kunde/100001", .hold = true});
    page->performAction(QStringLiteral("writeReview"));
    ASSERT_TRUE(waitFor([this] { return backend.openRequestsTo("/rest/reviewers/kunde/100001") == 1; }));
    auto* over = new platform::ui::ViewController;
    navigation->pushViewController(over, false);
    testsupport::drainEvents();
    backend.releaseHeldRequests();
    ASSERT_TRUE(waitFor([page] { return page->writeReviewButton() && page->writeReviewButton()->isEnabled(); }));
    settle();
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_FALSE(over->presentedViewController());
    EXPECT_EQ(navigation->topViewController(), over);
}

} // namespace
