/*
 * These tests drive the search screen for the graph from outside: they present it over a
 * phone-sized window, type and submit terms through its search bar methods, and read the results
 * from its data source, header and footer. Requests go to a local backend that can be told to
 * drop, delay or fail them. What the screen reports is collected in two lists, one for delegate
 * calls and one for usage events. After a submit, a test first waits with answered() and only then
 * looks at the list, because results arrive asynchronously.
 */
#include "ServiceTestSupport.h"

#include "MZRBackendNotifications.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRModelEnvironment.h"
#include "MZRMorvinNextSearchBar.h"
#include "MZRMorvinNextSearchCollectionviewDataSource.h"
#include "MZRMorvinNextSearchFooterView.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"
#include "MZRUserSettings.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

using platform::localizedString;
using platform::ui::CollectionView;
using platform::ui::ViewController;
using servicetest::queryOf;

namespace {

const std::string kSearchPath = "/rest/community/search";

// A delegate that answers only the calls it derives from and writes them down.
class Recorder : public MZRMorvinNextSearchDidSelectArticle,
                 public MZRMorvinNextSearchStartSortimentSearch,
                 public MZRMorvinNextSearchDidClose {
public:
    void morvinNextSearchViewControllerDidSelectArticle(MZRMorvinNextSearchViewController&,
                                                        const std::shared_ptr<MZRShopArticle>& article) override
    {
        calls << QStringLiteral("select %1").arg(article->titel());
    }
    void morvinNextSearchViewControllerStartSortimentSearchWithTerm(MZRMorvinNextSearchViewController&,
                                                                    const QString& term) override
    {
        calls << QStringLiteral("sortiment %1").arg(term);
    }
    void didCloseMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) override
    {
        // Whether the navigation controller still has a presenter shows if the call came before or
        // after the dismissal, and the text written down differs accordingly.
        calls << QString::fromLatin1(controller.navigationController()->presentingViewController() ? "close, still shown"
                                                                                                   : "close");
    }
    QStringList calls;
};

// Adds the one interface that Recorder leaves out. The tests use the pair to show that the
// screen's behaviour depends on which interfaces its delegate implements.
class TypingRecorder : public Recorder, public MZRMorvinNextSearchDidSearchForTerm {
public:
    void morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController&, const QString& term) override
    {
        calls << QStringLiteral("typed %1").arg(term);
    }
};

// The search presented as a form sheet over a screen of a phone window, on the local backend.
class MorvinNextSearch : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The setter returns the logger it replaces, which is kept for TearDown. The new one
        // captures this fixture and must not stay installed after it.
        previousLogger = MZRModelEnvironment::setUsageEventLogger([this](const QString& name, const QVariantMap& attributes) {
            // Each entry is the event's name, a space and the searched term, for example "Morvin
            // Next Search failed Zebra".
            events << name + " " + attributes.value("Query").toString();
        });
        window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), platform::Device::screenSize()));
        presenter = new ViewController;
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes first, then the deletions it left pending are delivered, while the
        // fixture's logger is still installed. Only after that do the logger and the base fixture
        // go back.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MZRModelEnvironment::setUsageEventLogger(previousLogger);
        ServiceTest::TearDown();
    }

    MZRMorvinNextSearchViewController* open(const QString& term, bool immediately,
                                            MZRMorvinNextSearchViewControllerDelegate* delegate = nullptr)
    {
        auto* search = MZRMorvinNextSearchViewController::searchViewController();
        // The delegate is passed as a plain pointer, so one made by a test has to outlive the
        // screen's use of it.
        search->setMorvinNextSearchDelegate(delegate ? delegate : &recorder);
        search->presentOnViewController(*presenter, term, immediately);
        // Presenting finishes through the main queue, so the screen is returned only after that
        // has run dry.
        EXPECT_TRUE(runUntilMainQueueIdle());
        return search;
    }
    // Until the search for the data source's term has answered, and the list is laid out.
    bool answered(MZRMorvinNextSearchViewController* search)
    {
        // A screen that is not loading passes at once, so this also works where no search was
        // started. False means the wait ran out.
        const bool done = runUntil([search] { return !search->nextSearchDataSource().isLoading(); });
        testsupport::drainEvents();
        // Header and footer views are read from the data source afterwards, so the list is laid
        // out here first.
        search->collectionView()->layoutIfNeeded();
        return done;
    }
    static QStringList titles(MZRMorvinNextSearchViewController* search)
    {
        QStringList shown;
        for (const QVariant& item : search->nextSearchDataSource().displayData())
            shown << item.value<std::shared_ptr<MZRShopArticle>>()->titel();
        return shown;
    }
    static double footerHeight(MZRMorvinNextSearchViewController* search)
    {
        CollectionView& list = *search->collectionView();
        // The size is optional and is dereferenced unchecked: the screen has to give a footer size
        // for section 0.
        return search->referenceSizeForFooterInSection(list, *list.collectionViewLayout(), 0)->height();
    }
    bool toastShown() const { return !window->findChildren<MZRToastView*>().isEmpty(); }
    static bool runUntilMainQueueIdle() { return testsupport::runUntilMainQueueIdle(); }

    std::unique_ptr<platform::ui::Window> window;
    ViewController* presenter = nullptr;
    Recorder recorder;
    QStringList events;
    MZRModelEnvironment::UsageEventLogger previousLogger;
};

} // namespace

TEST_F(MorvinNextSearch, OpeningWithATermSearchesAtOnceOnlyWhenAskedTo)
{
    struct Case {
        QString term;
        bool immediately;
        bool searches;
    };
    // The third case shows that the wish to search at once is not enough: an empty term sends no
    // request and leaves the field in editing, just like the second case.
    for (const Case& c : {Case{"Sommer", true, true}, Case{"Sommer", false, false}, Case{"", true, false}}) {
        SCOPED_TRACE((c.term + (c.immediately ? " at once" : " later")).toStdString());
        backend.clearRequests();
        events.clear();
        auto* search = open(c.term, c.immediately);
        ASSERT_TRUE(answered(search));
        EXPECT_EQ(search->searchBar()->text(), c.term);
        // The field is being edited exactly when no search was started.
        EXPECT_EQ(search->searchBar()->isEditing(), !c.searches) << "the keyboard comes up unless it searches";
        EXPECT_EQ(requestsTo(kSearchPath).size(), c.searches ? 1u : 0u);
        EXPECT_EQ(search->hintLabel()->isHidden(), c.searches);
        if (c.searches) {
            EXPECT_EQ(titles(search).size(), 2);
            EXPECT_EQ(events, QStringList{"Morvin Next Search successfull Sommer"});
        } else {
            EXPECT_TRUE(titles(search).isEmpty());
            EXPECT_DOUBLE_EQ(footerHeight(search), 0.01) << "collapsed before any search";
            EXPECT_TRUE(events.isEmpty());
        }
        // The presenter is used again for the next case, so this screen has to be gone before
        // another is presented.
        presenter->dismissViewController();
        ASSERT_TRUE(runUntilMainQueueIdle());
    }
}

TEST_F(MorvinNextSearch, HeaderAndFooterFollowTheCountOfHits)
{
    auto* search = open("Sommer", true);
    ASSERT_TRUE(answered(search));
    CollectionView& list = *search->collectionView();
    MZRMorvinNextSearchCollectionviewDataSource& source = search->nextSearchDataSource();
    ASSERT_TRUE(source.headerView());
    ASSERT_TRUE(source.footerView());
    EXPECT_EQ(source.headerView()->titleLabel()->text(), localizedString("morvin_next_search_results_header"));
    EXPECT_EQ(source.footerView()->textLabel()->text(), localizedString("morvin_next_search_footer_results"));
    // The footer has three heights in these tests: 0.01 before any search, 90 with hits and 200
    // once an answered search found nothing.
    EXPECT_DOUBLE_EQ(footerHeight(search), 90);
    EXPECT_EQ(search->referenceSizeForHeaderInSection(list, *list.collectionViewLayout(), 0),
              QSizeF(list.bounds().width(), 44));

    // The end of the list asks for nothing more: all hits come in one answer.
    list.scrollToItemAtIndexPath(platform::ui::IndexPath{0, 1}, CollectionView::ScrollPositionBottom, false);
    list.layoutIfNeeded();
    settle();
    // Still the one request from opening, although the last item was scrolled into view.
    EXPECT_EQ(requestsTo(kSearchPath).size(), 1u);

    // Setting the text sends nothing; the search starts with the button call below, made by hand
    // as the search bar would make it.
    search->searchBar()->setText("Zebra");
    search->searchBarSearchButtonClicked(*search->searchBar());
    ASSERT_TRUE(answered(search));
    EXPECT_TRUE(titles(search).isEmpty());
    // The header keeps its view but loses its text when there are no hits.
    EXPECT_EQ(source.headerView()->titleLabel()->text(), QString());
    EXPECT_EQ(source.footerView()->textLabel()->text(), localizedString("morvin_next_search_footer_no_results"));
    EXPECT_EQ(source.footerView()->actionButton()->titleForState(platform::ui::Button::Normal), localizedString("morvin_next_search_footer_results_button_title"));
    EXPECT_DOUBLE_EQ(footerHeight(search), 200);
    // "failed" is logged for a search that was answered without hits. A search that breaks off
    // logs nothing, as a later test shows.
    EXPECT_EQ(events, (QStringList{"Morvin Next Search successfull Sommer", "Morvin Next Search failed Zebra"}));

    // A blank term asks nothing and logs nothing.
    search->searchBar()->setText("   ");
    search->searchBarSearchButtonClicked(*search->searchBar());
    ASSERT_TRUE(answered(search));
    // The two requests are those for Sommer and Zebra; the three blanks added none.
    EXPECT_EQ(requestsTo(kSearchPath).size(), 2u);
    EXPECT_EQ(events.size(), 2);
    EXPECT_FALSE(toastShown());
}

TEST_F(MorvinNextSearch, TheLastTermIsKeptOnlyForADelegateThatHearsTheTyping)
{
    // Stored before the screen opens, because the term is picked up on opening.
    MZRUserSettings().setLastMorvinNextSearchTerm("Möwen");
    auto* search = open(QString(), false);
    EXPECT_EQ(search->searchBar()->text(), "Möwen") << "without a term the last one stands in the field";

    search->searchBar()->setText("Krimi");
    search->searchBarTextDidChange(*search->searchBar(), "Krimi");
    // The stored term stays as it was because Recorder does not implement the typing interface,
    // even though the field now holds Krimi.
    EXPECT_EQ(MZRUserSettings().lastMorvinNextSearchTerm(), "Möwen") << "this delegate does not hear the typing";
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(requestsTo(kSearchPath).empty()) << "typing alone never searches";
    presenter->dismissViewController();
    ASSERT_TRUE(runUntilMainQueueIdle());

    TypingRecorder typing;
    search = open(QString(), false, &typing);
    search->searchBar()->setText("Insel");
    search->searchBarTextDidChange(*search->searchBar(), "Insel");
    EXPECT_EQ(typing.calls, QStringList{"typed Insel"});
    // With a delegate that implements the interface, the same call both reports the term and
    // stores it.
    EXPECT_EQ(MZRUserSettings().lastMorvinNextSearchTerm(), "Insel");
}

TEST_F(MorvinNextSearch, PicksTheFooterButtonAndTheCloseButtonGoToTheDelegateThatAnswersThem)
{
    auto* search = open("Sommer", true);
    ASSERT_TRUE(answered(search));
    search->didSelectItemAtIndexPath(*search->collectionView(), platform::ui::IndexPath{0, 1});
    // This text is never submitted, so the call recorded below proves that the footer button
    // passes on what the field holds now and not the term last searched for.
    search->searchBar()->setText("Sommer am See");
    Q_EMIT search->nextSearchDataSource().footerView()->actionButton()->tapped();
    search->scan(); // not answered: nothing happens
    // Item 1 of section 0 is the second title, hence at(1). The exact list also proves that scan()
    // added no call.
    EXPECT_EQ(recorder.calls, (QStringList{"select " + titles(search).at(1), "sortiment Sommer am See"}));

    QPointer<MZRMorvinNextSearchViewController> guarded(search);
    search->close();
    // The presenter lets go of the screen within close() itself, while the delegate is told later,
    // through the main queue. That is why the queue is run before the recorded call is read.
    EXPECT_FALSE(presenter->presentedViewController());
    ASSERT_TRUE(runUntilMainQueueIdle());
    EXPECT_EQ(recorder.calls.last(), "close") << "told after the dismissal";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Dismissing also has to release the screen, which deletes itself through a deferred deletion.
    EXPECT_FALSE(guarded);

    // A delegate without any of the calls: taps change nothing.
    MZRMorvinNextSearchViewControllerDelegate silent;
    search = open("Sommer", true, &silent);
    ASSERT_TRUE(answered(search));
    search->didSelectItemAtIndexPath(*search->collectionView(), platform::ui::IndexPath{0, 0});
    Q_EMIT search->nextSearchDataSource().footerView()->actionButton()->tapped();
    search->scan();
    search->close();
    ASSERT_TRUE(runUntilMainQueueIdle());
    // The three calls are the pick, the footer button and the close from the first half. The
    // silent delegate's screen must not reach the recorder.
    EXPECT_EQ(recorder.calls.size(), 3);
}

// A lost connection says so; a server's fault says the service is out of reach, not that
// the device is offline.
TEST_F(MorvinNextSearch, AFailedSearchKeepsTheListAndTellsTheUserTheCatalogueIsOutOfReach)
{
    const struct {
        samplebackend::Fault fault;
        const char* toast;
    } cases[] = {
        {{.path = kSearchPath, .count = -1, .drop = true}, "generic_no_connection"}, // resends fail too
        {{.path = kSearchPath, .count = -1, .status = 500}, "offline_no_service_title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        // A count of -1 keeps a fault active beyond one request, so the first case's fault would
        // otherwise break the successful search that opens the second case.
        backend.clearFaults();
        events.clear();
        auto* search = open("Sommer", true);
        ASSERT_TRUE(answered(search));
        // Kept to compare with after the failure: the failed search must leave these two titles in
        // place.
        const QStringList before = titles(search);
        ASSERT_EQ(before.size(), 2);
        // Toasts left from earlier are deleted directly, not deferred, so the search below finds
        // only the one raised by this failure.
        for (MZRToastView* toast : window->findChildren<MZRToastView*>())
            delete toast;

        backend.addFault(c.fault);
        search->searchBar()->setText("Möwen");
        search->searchBarSearchButtonClicked(*search->searchBar());
        ASSERT_TRUE(answered(search));
        EXPECT_EQ(titles(search), before) << "not shown as \"no results\"";
        // The footer keeps the height it has with hits, since the old ones are still shown.
        EXPECT_DOUBLE_EQ(footerHeight(search), 90);
        QStringList toasts;
        for (MZRToastView* toast : window->findChildren<MZRToastView*>())
            toasts << toast->title();
        EXPECT_EQ(toasts, QStringList{platform::localizedString(QString::fromLatin1(c.toast))});
        // The one event belongs to the successful search for Sommer.
        EXPECT_EQ(events.size(), 1) << "no usage event for a failure";
        search->close();
        ASSERT_TRUE(runUntilMainQueueIdle());
    }
}

TEST_F(MorvinNextSearch, AFailedFirstSearchIsNotShownAsNoResults)
{
    const samplebackend::Fault faults[] = {
        {.path = kSearchPath, .count = -1, .drop = true},
        {.path = kSearchPath, .count = -1, .status = 500},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.status);
        backend.clearFaults();
        // Set before the screen opens, so its very first search fails and there is no earlier list
        // to keep.
        backend.addFault(fault);
        auto* search = open("Sommer", true);
        ASSERT_TRUE(answered(search));
        ASSERT_TRUE(titles(search).isEmpty());
        ASSERT_TRUE(search->nextSearchDataSource().footerView());
        // An empty list alone must not lead to the "no results" text, because the catalogue never
        // answered.
        EXPECT_NE(search->nextSearchDataSource().footerView()->textLabel()->text(),
                  localizedString("morvin_next_search_footer_no_results"));
        // The list is empty here too, yet the footer is not 200 high: that height needs an answer
        // without hits, as the second half shows.
        EXPECT_DOUBLE_EQ(footerHeight(search), 90);

        // Answered once the catalogue is back, an empty list is "no results" again.
        backend.clearFaults();
        search->searchBar()->setText("Zebra");
        search->searchBarSearchButtonClicked(*search->searchBar());
        ASSERT_TRUE(answered(search));
        EXPECT_EQ(search->nextSearchDataSource().footerView()->textLabel()->text(),
                  localizedString("morvin_next_search_footer_no_results"));
        EXPECT_DOUBLE_EQ(footerHeight(search), 200);
        search->close();
        ASSERT_TRUE(runUntilMainQueueIdle());
    }
}

TEST_F(MorvinNextSearch, AnAnswerForAnEarlierTermNeverReplacesTheCurrentOne)
{
    auto* search = open(QString(), false);
    // The delay holds an answer back so that the first search is still open when the second term
    // is submitted. Both submits also run without the event loop in between.
    backend.addFault({.path = kSearchPath, .delayMs = 400});
    search->searchBar()->setText("Sommer");
    search->searchBarSearchButtonClicked(*search->searchBar());
    search->searchBar()->setText("Möwen");
    search->searchBarSearchButtonClicked(*search->searchBar());

    // Waiting for both requests proves that the earlier search really went out, so its answer can
    // arrive late.
    ASSERT_TRUE(runUntil([this] { return requestsTo(kSearchPath).size() == 2; }));
    ASSERT_TRUE(answered(search));
    // The data source may stop loading before the late answer is in, so time is given for it to
    // arrive and do harm before the list is checked.
    settle();
    testsupport::drainEvents();
    EXPECT_EQ(titles(search), QStringList{"Die Insel der Möwen"});
    // The overtaken search must not be logged either, so only the term that counts has an event.
    EXPECT_EQ(events, QStringList{"Morvin Next Search successfull Möwen"});
}

TEST_F(MorvinNextSearch, ATypedTermReachesTheServerAsOneValue)
{
    // Holds characters with a meaning of their own in a URL: an unescaped & would begin a new
    // parameter, # would cut off the query, % would start an escape and + can be read as a space.
    const QString term = QStringLiteral("Krimi & Co #1/100% +Möwen?x=y");
    auto* search = open(term, true);
    ASSERT_TRUE(answered(search));
    const auto requests = requestsTo(kSearchPath);
    ASSERT_EQ(requests.size(), 1u);
    const auto query = queryOf(requests[0]);
    // Exactly one parameter means that neither the & nor the = inside the term split it.
    EXPECT_EQ(query.size(), 1) << requests[0].query;
    EXPECT_EQ(query.value("q"), term) << requests[0].query;
}
