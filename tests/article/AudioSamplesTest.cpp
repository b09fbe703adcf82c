/*
 * Exercises the list of audio samples of an article: its headers, height and fonts, and the
 * playing, pausing and stopping of one sample at a time. The list gets its player from a static
 * maker, which both fixtures replace with one that hands out a fake and keeps a raw pointer to it.
 * A test taps a row, then acts as the player by reporting ready, end or failure, and reads the
 * outcome from the row, the list and the fake. One fixture shows the list alone in a window; the
 * other opens it inside a real article page, where covering or leaving the page counts. As the
 * maker is static and captures the fixture, it has to be cleared in each TearDown.
 */
#include "MZRArticleDetailAudioSamplesTableViewController.h"
#include "MZRAudioSampleTableViewCell.h"
#include "MZRAudioSamplesSectionHeaderView.h"
#include "GVKTheming.h"
#include "MZRAudioTrack.h"
#include "MZRBackendService.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"

#include "ArticlePageFixture.h"
#include "InstalledTheme.h"
#include "ServiceTestSupport.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "media/FakeAudioPlayer.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/PlaybackProgressControl.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QJsonObject>

#include <gtest/gtest.h>

using platform::media::FakeAudioPlayer;
using platform::Device;
using platform::ui::IndexPath;
using Cell = MZRAudioSampleTableViewCell;

namespace {

// Starts from an article that has only its id, lets the service fill that same object and runs the
// event loop until the callback comes. The error is not passed on, so a failed load shows up only
// in the caller's checks on rows and headers.
std::shared_ptr<MZRShopArticle> fullRecord(qint64 id)
{
    const auto article = MZRShopArticle::createWithArticleId(id, {}, {}, {});
    bool done = false;
    MZRBackendService::updateArticleWithFullMetaData(article, [&](const auto&, const platform::Error&, bool) { done = true; });
    testsupport::runUntil([&] { return done; });
    return article;
}

// The list as the root of a shown window (the toasts need a screen), with a fake player
// the test drives, or none at all.
class AudioSamples : public servicetest::ServiceTest {
protected:
    // The list is created together with the fixture, before the maker is set here. That works
    // because the list asks for its player only when a sample is first played.
    void SetUp() override
    {
        servicetest::ServiceTest::SetUp();
        // Counts every request, also one answered with null, which stands for a machine without
        // audio output.
        MZRArticleDetailAudioSamplesTableViewController::setPlayerMaker([this]() -> std::unique_ptr<platform::media::AudioPlayer> {
            ++playersMade;
            if (!withPlayer)
                return nullptr;
            // The list takes ownership of the fake, and the test keeps only a borrowed pointer to
            // steer it with.
            auto made = std::make_unique<FakeAudioPlayer>();
            player = made.get();
            return made;
        });
        window.setRootViewController(list);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The maker refers to this fixture, so it must be gone before the fixture is: a list of a
        // later test would otherwise call into a destroyed object.
        MZRArticleDetailAudioSamplesTableViewController::setPlayerMaker(nullptr);
        servicetest::ServiceTest::TearDown();
    }
    // The order matters: the article decides the rows, the rows decide the height, the window's
    // layout then gives the table its frame, and the table's own layout makes the cells that row()
    // looks up.
    void show(const std::shared_ptr<MZRShopArticle>& article)
    {
        list->setupWithArticle(article);
        list->resizeTableView();
        window.layoutIfNeeded();
        list->tableView()->layoutIfNeeded();
    }
    Cell* row(qsizetype section, qsizetype item)
    {
        return qobject_cast<Cell*>(list->tableView()->cellForRowAtIndexPath(IndexPath{section, item}));
    }
    // Calls the list's selection handler directly, so a tap does not depend on where the row lies
    // in the window.
    void tapRow(qsizetype section, qsizetype item) { list->didSelectRowAtIndexPath(*list->tableView(), IndexPath{section, item}); }
    // Searches all descendants of the window, so a toast is found wherever in the window's tree it
    // was added.
    QList<MZRToastView*> toasts() const { return window.findChildren<MZRToastView*>(); }

    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    // The helpers above work through this pointer. A test that needs a new list must replace both
    // this and the window's root.
    MZRArticleDetailAudioSamplesTableViewController* list = new MZRArticleDetailAudioSamplesTableViewController;
    // Null until a list first asks for a player. It is not reset when the maker answers null, so
    // it may then still point to an earlier fake.
    FakeAudioPlayer* player = nullptr;
    bool withPlayer = true;
    int playersMade = 0;
};

} // namespace

// Headers are numbered only when an article has several media. Article 2201 has two discs and 2202
// two cassettes, and each gets one section per medium; the article built by hand further down has
// one disc, and its header is the bare name.
TEST_F(AudioSamples, EachMediumHasAHeaderNamingItsDiscOrCassetteAndTheListIsAsTallAsItsRows)
{
    const QString name = platform::localizedString(QStringLiteral("audio_samples_header_name"));
    const QString disc = platform::localizedString(QStringLiteral("article_detail_disk"));
    const struct {
        qint64 id;
        QStringList headers;
        int rows;
    } cases[] = {
        {2201, {QStringLiteral("%1 (%2 1)").arg(name, disc), QStringLiteral("%1 (%2 2)").arg(name, disc)}, 5},
        {2202, {QStringLiteral("%1 (MC 1)").arg(name), QStringLiteral("%1 (MC 2)").arg(name)}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        show(fullRecord(c.id));
        ASSERT_EQ(list->tableView()->numberOfSections(), c.headers.size());
        for (qsizetype s = 0; s < c.headers.size(); ++s) {
            // Asks for the header directly instead of taking it from the table; the test owns this
            // view and deletes it at the end of the pass.
            std::unique_ptr<platform::ui::View> view(list->viewForHeaderInSection(*list->tableView(), s));
            auto* header = qobject_cast<MZRAudioSamplesSectionHeaderView*>(view.get());
            ASSERT_TRUE(header);
            EXPECT_EQ(header->nameLabel()->text(), c.headers[s]);
            EXPECT_EQ(header->isTopSeparatorHidden(), s == 0);
            EXPECT_DOUBLE_EQ(header->frame().height(), list->tableView()->rowHeight());
        }
        // A header is as tall as a row, so it counts as one: article 2201 needs 5 + 2 = 7 row
        // heights, article 2202 needs 4 + 2 = 6.
        EXPECT_DOUBLE_EQ(list->height(), (c.rows + c.headers.size()) * list->tableView()->rowHeight());
        EXPECT_DOUBLE_EQ(list->tableView()->frame().height(), list->height());
    }

    // One disc with two tracks: the first has a length and a sample, the second a length of "0"
    // and no sample, so one section shows both kinds of row.
    const auto single = MZRShopArticle::mzr_objectWithJSONDictionary(QJsonObject{
        {QStringLiteral("artikelId"), 7},
        {QStringLiteral("tracks"),
         QJsonArray{QJsonObject{{QStringLiteral("titel"), QStringLiteral("Eins")},
                                {QStringLiteral("spieldauer"), QStringLiteral("3:00")},
                                {QStringLiteral("trackNr"), 1},
                                {QStringLiteral("cdNr"), 1},
                                {QStringLiteral("probe"), QJsonObject{{QStringLiteral("url"), QStringLiteral("https://samples.example/1.mp3")}}}},
                    QJsonObject{{QStringLiteral("titel"), QStringLiteral("Zwei")},
                                {QStringLiteral("spieldauer"), QStringLiteral("0")},
                                {QStringLiteral("trackNr"), 2},
                                {QStringLiteral("cdNr"), 1}}}}});
    show(single);
    std::unique_ptr<platform::ui::View> view(list->viewForHeaderInSection(*list->tableView(), 0));
    EXPECT_EQ(static_cast<MZRAudioSamplesSectionHeaderView*>(view.get())->nameLabel()->text(), name);
    // Length "0" is hidden; a track without sample reads in the quieter font.
    EXPECT_FALSE(row(0, 0)->lengthLabel()->isHidden());
    EXPECT_TRUE(row(0, 1)->lengthLabel()->isHidden());
    EXPECT_EQ(fontClass(*row(0, 1)->trackNameLabel()), QStringLiteral("FCt"));
    EXPECT_EQ(fontClass(*row(0, 0)->trackNameLabel()), QStringLiteral("FB1"));
}

// A sample paused before the player has it (or between its two reports that it is ready)
// stays paused: the player says it is ready once loaded and again once buffered.
TEST_F(AudioSamples, ASamplePausedBeforeItIsReadyStaysPaused)
{
    show(fullRecord(2201));
    Cell* a = row(0, 0);
    tapRow(0, 0);
    ASSERT_TRUE(player);
    // The second tap comes before any ready report, so the pause has to be remembered by the list
    // and not just passed to the player.
    tapRow(0, 0);
    ASSERT_EQ(a->state(), Cell::Paused);
    // Both passes send the same report; the names only label a failure. The second one matters
    // because a list that forgot the pause after the first report would start playing here.
    for (const char* report : {"loaded", "buffered"}) {
        player->sendReady(1.5);
        EXPECT_FALSE(player->isPlaying()) << report;
        EXPECT_EQ(a->state(), Cell::Paused) << report;
    }
    EXPECT_DOUBLE_EQ(a->playerControl()->duration(), 1.5) << "the length is taken all the same";
    // The pause held back only the automatic start: the next tap plays without a further ready
    // report.
    tapRow(0, 0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(a->state(), Cell::Playing);
}

// One continuous story on a single list: play, pause, resume, change rows, reach the end, replay,
// tap a track without sample, leave. Each step starts from the state the step before left, so
// steps cannot be moved or removed on their own.
TEST_F(AudioSamples, OneSamplePlaysAtATimeAndPausesAndResumesWhereItWas)
{
    show(fullRecord(2201));
    Cell* a = row(0, 0);
    Cell* b = row(0, 1);

    tapRow(0, 0);
    ASSERT_TRUE(player);
    EXPECT_EQ(a->state(), Cell::Playing);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->currentItemURL(), backend.url(QStringLiteral("/samples/1.wav"))) << "the local backend stays on http";
    EXPECT_TRUE(a->trackNumberLabel()->isHidden());
    // The row counts as playing from the tap on, before the player knows the length, so its ring
    // starts with the default duration.
    EXPECT_DOUBLE_EQ(a->playerControl()->duration(), MZRArticleDetailAudioSamplesTableViewController::kDefaultDuration);
    player->sendReady(1.5);
    EXPECT_DOUBLE_EQ(a->playerControl()->duration(), 1.5) << "the real length once the player knows it";

    // The fake's position is set by hand; 0.7 lies inside the 1.5 reported above, so it is neither
    // the start nor the end.
    player->setPosition(0.7);
    tapRow(0, 0);
    EXPECT_EQ(a->state(), Cell::Paused);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(a->playerControl()->currentTime(), 0.7) << "the ring freezes at the player's time";
    tapRow(0, 0);
    EXPECT_EQ(a->state(), Cell::Playing);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.7) << "resumes where it paused";
    // Still one load after pause and resume: loading the item again would lose the position.
    EXPECT_EQ(player->replaceCount(), 1);

    tapRow(0, 1);
    EXPECT_EQ(a->state(), Cell::Stopped);
    // Both rows share one player, so the stopped row has to let go of its data provider or its
    // ring would stay tied to a player that now plays another sample.
    EXPECT_FALSE(a->playerControl()->dataProvider());
    EXPECT_FALSE(a->trackNumberLabel()->isHidden());
    EXPECT_EQ(b->state(), Cell::Playing);
    EXPECT_EQ(player->currentItemURL(), backend.url(QStringLiteral("/samples/2.wav")));
    EXPECT_DOUBLE_EQ(player->currentTime(), 0);

    // The end of the sample stops it; the same sample again starts at 0.
    player->setPosition(1.5);
    player->sendEnd();
    EXPECT_EQ(b->state(), Cell::Stopped);
    EXPECT_FALSE(list->currentlyPlayingAudioTrack());
    // Stopping also empties the player, so the next tap on the same row is a new load and not a
    // resume.
    EXPECT_TRUE(player->currentItemURL().isEmpty());
    tapRow(0, 1);
    EXPECT_EQ(b->state(), Cell::Playing);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0);

    // A track without sample plays nothing but stops the one that played.
    tapRow(0, 2);
    EXPECT_EQ(b->state(), Cell::Stopped);
    EXPECT_EQ(row(0, 2)->state(), Cell::Stopped);
    EXPECT_FALSE(player->isPlaying());

    // Leaving the page stops it.
    tapRow(1, 0);
    EXPECT_EQ(row(1, 0)->state(), Cell::Playing);
    // No navigation stack holds the list here, so its disappearance is played by hand: not
    // appearing, not animated.
    list->beginAppearanceTransition(false, false);
    list->endAppearanceTransition();
    EXPECT_EQ(row(1, 0)->state(), Cell::Stopped);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(playersMade, 1) << "one player for the list's life";
}

// A sample that cannot load, or a machine without audio output, shows the row stopped,
// logs why and says so in a toast; a second tap tries again.
// A hidden app plays nothing: going to the background stops the sample; a window that only
// loses the focus keeps it playing.
TEST_F(AudioSamples, LeavingTheAppStopsTheSampleButLosingFocusDoesNot)
{
    const auto lifecycle = std::make_shared<platform::ui::ApplicationLifecycle>();
    const auto previous = platform::ui::ApplicationLifecycle::setShared(lifecycle);
    // Puts the shared lifecycle back however the test ends, also when an ASSERT returns early.
    const auto restore = qScopeGuard([&] { platform::ui::ApplicationLifecycle::setShared(previous); });
    lifecycle->start();
    // Every pass needs an active app that it can leave, so the first one waits for that state.
    ASSERT_TRUE(testsupport::runUntil([&] { return lifecycle->isActive(); }));
    struct Case {
        Qt::ApplicationState state;
        bool playing;
    };
    // Losing the focus leaves the window in view, so the sample goes on; hidden and suspended both
    // mean that the app is out of sight.
    for (const Case c : {Case{Qt::ApplicationInactive, true}, Case{Qt::ApplicationHidden, false},
                         Case{Qt::ApplicationSuspended, false}}) {
        SCOPED_TRACE(int(c.state));
        // A fresh list for each state, so that a sample stopped in one pass cannot decide the
        // next. It has no player yet, so its first tap renews the fake as well.
        auto* fresh = new MZRArticleDetailAudioSamplesTableViewController;
        window.setRootViewController(fresh);
        list = fresh;
        show(fullRecord(2201));
        tapRow(0, 0);
        ASSERT_TRUE(player && player->isPlaying());
        lifecycle->simulateApplicationState(c.state);
        testsupport::drainEvents();
        EXPECT_EQ(player->isPlaying(), c.playing);
        EXPECT_EQ(row(0, 0)->state(), c.playing ? Cell::Playing : Cell::Stopped);
        // Back to active, so that the next pass again starts from an app in use.
        lifecycle->simulateApplicationState(Qt::ApplicationActive);
        testsupport::drainEvents();
    }
}

// Two ways to fail with the same outcome. With a player, the sample starts loading and the player
// reports the failure; without one, the maker returns null and the tap itself fails. Either way
// the row is stopped, its ring hidden, and there is exactly one log line and one toast.
TEST_F(AudioSamples, ASampleThatCannotPlayShowsStoppedWithAToast)
{
    for (const bool hasPlayer : {true, false}) {
        SCOPED_TRACE(hasPlayer);
        withPlayer = hasPlayer;
        auto* fresh = new MZRArticleDetailAudioSamplesTableViewController;
        window.setRootViewController(fresh);
        list = fresh;
        show(fullRecord(2202));
        // Toasts of the pass before would spoil the count of one below. They are deleted at once,
        // since a deferred delete would leave them among the window's children; the loop runs over
        // a copied list, so this does not disturb it.
        for (MZRToastView* toast : toasts())
            delete toast;
        servicetest::LogCapture log;

        tapRow(0, 0);
        if (hasPlayer) {
            ASSERT_TRUE(player);
            player->sendFailure(QStringLiteral("resource not found"));
        }
        EXPECT_EQ(row(0, 0)->state(), Cell::Stopped);
        EXPECT_TRUE(row(0, 0)->playerControl()->isHidden());
        EXPECT_FALSE(list->currentlyPlayingAudioTrack());
        EXPECT_EQ(log.linesWith(QStringLiteral("Audio sample failed")).size(), 1);
        ASSERT_EQ(toasts().size(), 1);
        EXPECT_EQ(toasts().first()->title(), platform::localizedString(QStringLiteral("audio_sample_error")));
        // Only a tap with a player can succeed the second time; without one it would fail again.
        if (hasPlayer) {
            tapRow(0, 0);
            EXPECT_EQ(row(0, 0)->state(), Cell::Playing);
            EXPECT_EQ(player->replaceCount(), 3) << "loaded, emptied by the failure, loaded again";
        }
    }
}

// The change is bound to the scheme, not to the text "http:". An http address inside a query stays
// as it is, and so does an ftp address with "http:" in its path. The loopback address keeps http,
// because the local backend that the other tests play from serves plain http.
TEST(AudioSampleURL, OnlyTheSchemeOfAnHttpSampleBecomesHttps)
{
    const struct {
        const char* sample;
        const char* fetched;
    } cases[] = {
        {"http://samples.example/1.mp3", "https://samples.example/1.mp3"},
        {"http://samples.example/p?next=http://other.example/x", "https://samples.example/p?next=http://other.example/x"},
        {"HTTP://samples.example/1.mp3", "https://samples.example/1.mp3"},
        {"https://samples.example/1.mp3", "https://samples.example/1.mp3"},
        {"ftp://samples.example/http:1.mp3", "ftp://samples.example/http:1.mp3"},
        {"http://127.0.0.1:8080/samples/1.wav", "http://127.0.0.1:8080/samples/1.wav"},
    };
    for (const auto& c : cases) {
        auto t = std::make_shared<MZRAudioTrack>();
        t->setSampleURL(QUrl(QString::fromLatin1(c.sample)));
        EXPECT_EQ(MZRArticleDetailAudioSamplesTableViewController::sampleURLForAudioSample(t), QUrl(QString::fromLatin1(c.fetched)))
            << c.sample;
    }
    // A missing track gives an empty URL, so a caller needs no check of its own before asking.
    EXPECT_TRUE(MZRArticleDetailAudioSamplesTableViewController::sampleURLForAudioSample(nullptr).isEmpty());
}

namespace {

// The list inside a real article page, which loads its record, sizes the list and tells it when
// the page is covered or left. Here the maker hands out a fake for every request.
class AudioSamplesOnThePage : public articletest::ArticlePageTest {
protected:
    void SetUp() override
    {
        articletest::ArticlePageTest::SetUp();
        // Set before a test opens a page, so that no list in it can ask for a real player.
        MZRArticleDetailAudioSamplesTableViewController::setPlayerMaker([this]() -> std::unique_ptr<platform::media::AudioPlayer> {
            auto made = std::make_unique<FakeAudioPlayer>();
            player = made.get();
            return made;
        });
    }
    void TearDown() override
    {
        // Cleared first, as the maker refers to this fixture.
        MZRArticleDetailAudioSamplesTableViewController::setPlayerMaker(nullptr);
        articletest::ArticlePageTest::TearDown();
    }
    // The page of `id` (kept in `playingPage`) with its first sample playing; null when it
    // is not so.
    MZRArticleDetailAudioSamplesTableViewController* openPlaying(const QString& id)
    {
        // Kept even when the method returns null further on, so only a result that is not null
        // says that this page is playing.
        playingPage = open(id);
        if (!loaded(playingPage))
            return nullptr;
        MZRArticleDetailAudioSamplesTableViewController* list = playingPage->audioSamplesTableViewController();
        if (!list)
            return nullptr;
        // The table must have its cells before the tap, which changes the state of one.
        list->tableView()->layoutIfNeeded();
        list->didSelectRowAtIndexPath(*list->tableView(), IndexPath{0, 0});
        // Checks the player as well as the list, so callers start from a sample that really plays
        // and a later stop proves something.
        return player && player->isPlaying() ? list : nullptr;
    }

    FakeAudioPlayer* player = nullptr;
    MZRArticleDetailBaseViewController* playingPage = nullptr;
};

} // namespace

// The page fills its list once the record is there, makes room for all its rows, and a
// sample stops when another screen covers the page.
TEST_F(AudioSamplesOnThePage, ThePageSizesItsListAndLeavingItStopsTheSample)
{
    auto* page = open(QStringLiteral("2201"));
    ASSERT_TRUE(loaded(page));
    MZRArticleDetailAudioSamplesTableViewController* list = page->audioSamplesTableViewController();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->article(), page->article());
    // The page reserves the same height the list works out for itself: five rows and two headers,
    // seven row heights.
    EXPECT_DOUBLE_EQ(page->audioSamplesHeightConstraint()->constant(), (5 + 2) * list->tableView()->rowHeight());
    EXPECT_GT(page->audioSamplesTopSpaceConstraint()->constant(), 0);

    list->tableView()->layoutIfNeeded();
    list->didSelectRowAtIndexPath(*list->tableView(), IndexPath{0, 0});
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->isPlaying());
    list->tableView()->layoutIfNeeded();
    list->didSelectRowAtIndexPath(*list->tableView(), IndexPath{0, 1});
    // Puts the second sample at 0.6 of 1.5, two fifths of the way, so the picture shows a ring
    // partly run.
    player->sendReady(1.5);
    player->setPosition(0.6);
    page->performAction(QStringLiteral("showAudioSamples"));
    home.clock().advance(1.0);
    testsupport::drainEvents();
    window.layoutIfNeeded();
    EXPECT_TRUE(testsupport::screenshot(&window, testsupport::screenshotPath(QStringLiteral("mzr-article-audio-playing.png"))));
    navigation->pushViewController(new platform::ui::ViewController, false);
    window.layoutIfNeeded();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(list->currentlyPlayingAudioTrack());
}

// A screen presented over the page covers it as a pushed one does: the sample stops. One
// that leaves the page in view (the tablet's sheet, an alert's over-full-screen) lets it
// play on.
TEST_F(AudioSamplesOnThePage, AScreenPresentedOverThePageStopsTheSampleIfItCoversIt)
{
    using Style = platform::ui::ViewController::ModalPresentationStyle;
    // Style alone does not tell whether the page is covered: a form sheet hides it on the phone
    // but leaves it in view on the tablet, so each case names the device too.
    struct Case {
        const char* what;
        Device::Idiom idiom;
        Style style;
        bool presentedByThePage; // else by its navigation stack
        bool stops;
    };
    const Case cases[] = {
        {"full screen, by the stack", Device::Idiom::Phone, Style::FullScreen, false, true},
        {"full screen, by the page", Device::Idiom::Phone, Style::FullScreen, true, true},
        {"a sheet on the phone", Device::Idiom::Phone, Style::FormSheet, false, true},
        {"a sheet on the tablet", Device::Idiom::Pad, Style::FormSheet, false, false},
        {"over full screen", Device::Idiom::Phone, Style::OverFullScreen, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MZRArticleDetailAudioSamplesTableViewController* list = openPlaying(QStringLiteral("2201"));
        ASSERT_TRUE(list);

        auto* cover = new platform::ui::ViewController;
        cover->setModalPresentationStyle(c.style);
        // The two choices have different classes, so one is cast to the common base to give the
        // conditional a single type.
        platform::ui::ViewController* presenter = c.presentedByThePage ? static_cast<platform::ui::ViewController*>(playingPage)
                                                                       : navigation;
        // The idiom is global and matters while the screen is presented. It goes back to phone
        // before the ASSERT below, which could otherwise return with the tablet still set for
        // later tests.
        Device::setIdiom(c.idiom);
        presenter->presentViewController(cover);
        Device::setIdiom(Device::Idiom::Phone);
        ASSERT_EQ(presenter->presentedViewController(), cover);
        // Read before the dismissal, while the cover is still up; the player and the list's
        // current track must agree.
        EXPECT_EQ(player->isPlaying(), !c.stops);
        EXPECT_EQ(list->currentlyPlayingAudioTrack() != nullptr, !c.stops);
        // Takes down the cover and then the page, running the queued events after each, so the
        // next case opens its page on the bare root.
        presenter->dismissViewController();
        testsupport::drainEvents();
        navigation->popToRootViewController(false);
        testsupport::drainEvents();
    }
}

// Another article on the page (a format chosen on the tablet, whose picker leaves the page
// in view) stops the sample of the one before at once, whatever its own load brings.
TEST_F(AudioSamplesOnThePage, AnotherArticleOnThePageStopsTheSample)
{
    MZRArticleDetailAudioSamplesTableViewController* list = openPlaying(QStringLiteral("2201"));
    ASSERT_TRUE(list);

    // No events run between this call and the checks, so the stop must come from setting the
    // article and not from the load that follows.
    playingPage->setArticle(articletest::fixtureArticle(1101));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(list->currentlyPlayingAudioTrack());
}

TEST_F(AudioSamples, TheLocalBackendServesEachSampleAsAShortWavOverPlainHttp)
{
    QNetworkAccessManager network;
    QByteArray bodies[2];
    for (int n = 1; n <= 2; ++n) {
        QNetworkReply* reply = network.get(QNetworkRequest(backend.url(QStringLiteral("/samples/%1.wav").arg(n))));
        ASSERT_TRUE(testsupport::runUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("audio/wav"));
        // Samples are numbered from 1, the array from 0.
        bodies[n - 1] = reply->readAll();
        reply->deleteLater();
    }
    // 44 bytes of header, then a second and a half of 8 kHz 16-bit mono.
    EXPECT_EQ(bodies[0].size(), 44 + 8000 * 3 / 2 * 2);
    // A WAV file opens with "RIFF" and a four-byte size, so the "WAVE" tag stands at offset 8,
    // followed directly by the "fmt " chunk.
    EXPECT_TRUE(bodies[0].startsWith("RIFF"));
    EXPECT_EQ(bodies[0].mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_NE(bodies[0], bodies[1]) << "each sample its own tone";
}
