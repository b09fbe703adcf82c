// The online reader of an article's reading sample: its address, when it opens, and
// where its page may go.
#include "ArticlePageFixture.h"

#include "MZRArticleFeatureHooks.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRReadingSampleViewController.h"
#include "MZRShopArticleSample.h"

#include "ui/NavigationController.h"
#include "analytics/UsageEventReporter.h"
#include "web/WebView.h"

#include <gtest/gtest.h>

using namespace articletest;

namespace {

QString encoded(const QUrl& url) { return QString::fromLatin1(url.toEncoded()); }

// Everything but ASCII letters, digits, "-" and "." is escaped, and escaped once; a base
// with a query keeps it. "_" and "~" are escaped too, but an address holds them plain: the
// two are unreserved, so their escapes mean the same to every server.
TEST(ReadingSampleAddress, OnlyLettersDigitsDashAndDotStayAndTheLanguageIsGerman)
{
    const struct {
        const char* base;
        QString sample;
        const char* expected;
    } cases[] = {
        {"http://r/reader", QStringLiteral("http://h/a-b.c/x?y=1"),
         "http://r/reader?epuburl=http%3A%2F%2Fh%2Fa-b.c%2Fx%3Fy%3D1&lang=de"},
        {"http://r/reader", QStringLiteral("a_b~c\u00e9 +&#%"), "http://r/reader?epuburl=a_b~c%C3%A9%20%2B%26%23%25&lang=de"},
        {"https://r/reader?v=2", QStringLiteral("x"), "https://r/reader?v=2&epuburl=x&lang=de"},
        {"", QStringLiteral("x"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(MZRReadingSampleViewController::readerURL(QUrl(QString::fromLatin1(c.base)), c.sample)),
                  QString::fromLatin1(c.expected))
            << c.base;
}

class EventRecorder : public platform::analytics::UsageEventReporter {
public:
    void logCustomEvent(const QString& name, const QVariantMap& attributes) override
    {
        events.push_back({name, attributes});
    }
    std::vector<std::pair<QString, QVariantMap>> events;
};

class ReadingSample : public ArticlePageTest {
protected:
    static std::shared_ptr<MZRShopArticle> articleWithSample(quint64 type, const QString& url)
    {
        auto article = std::make_shared<MZRShopArticle>();
        article->setArtikelId(42);
        if (type) {
            auto sample = std::make_shared<MZRShopArticleSample>();
            sample->setSampleType(type);
            sample->setSampleURL(url);
            article->setArticleSamples({sample});
        }
        return article;
    }
    MZRReadingSampleViewController* presentedReader() const
    {
        auto* presented = qobject_cast<platform::ui::NavigationController*>(navigation->presentedViewController());
        return presented ? qobject_cast<MZRReadingSampleViewController*>(presented->topViewController()) : nullptr;
    }
};

// Without a reading sample that has an address no reader opens and the history stays as
// it was; with one the page's action presents the reader on the reader service and the
// article enters the history.
TEST_F(ReadingSample, OnlyAReadingSampleWithAnAddressOpensTheReaderAndTheHistory)
{
    const struct {
        const char* name;
        quint64 type;
        QString url;
    } withoutReader[] = {
        {"no sample", 0, QString()},
        {"trailer only", MZRShopArticleSample::SampleTypeTrailer, QStringLiteral("https://t.example/t.mp4")},
        {"reading sample without address", MZRShopArticleSample::SampleTypeReadingSample, QString()},
    };
    for (const auto& c : withoutReader) {
        servicetest::LogCapture log;
        EXPECT_FALSE(MZRReadingSampleViewController::showModalReadingSampleForArticle(articleWithSample(c.type, c.url),
                                                                                     *navigation))
            << c.name;
        EXPECT_FALSE(navigation->presentedViewController()) << c.name;
        EXPECT_TRUE(MZRArticleList::defaultReadingSamplesHistory().articles().empty()) << c.name;
        EXPECT_EQ(log.linesWith(QStringLiteral("No reading sample")).size(), 1) << c.name;
    }

    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    page->performAction(QStringLiteral("showReadingSample"));
    MZRReadingSampleViewController* reader = presentedReader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->url().path(), QStringLiteral("/reader"));
    EXPECT_EQ(reader->url().query(QUrl::FullyEncoded),
              QStringLiteral("epuburl=https%3A%2F%2Fleseprobe.example.org%2F1101%2Fleseprobe.epub&lang=de"));
    const auto history = MZRArticleList::defaultReadingSamplesHistory().articles();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front()->artikelId().toLongLong(), 1101);
}

// A work of the graph without a leading article has a sample but no number: the reader
// opens, and the history, which tells entries by number, is left alone.
TEST_F(ReadingSample, AnArticleWithoutANumberOpensTheReaderButStaysOutOfTheHistory)
{
    auto numberless = articleWithSample(MZRShopArticleSample::SampleTypeReadingSample,
                                        QStringLiteral("https://leseprobe.example.org/w/leseprobe.epub"));
    numberless->setArtikelId(QVariant());
    ASSERT_TRUE(MZRReadingSampleViewController::showModalReadingSampleForArticle(numberless, *navigation));
    EXPECT_TRUE(presentedReader());
    EXPECT_TRUE(MZRArticleList::defaultReadingSamplesHistory().articles().empty());
}

// Opened without a bootstrap document (a start offline once the kept one grew too old) the
// reader has no address; it loads once a set-up brought the document.
TEST_F(ReadingSample, AReaderOpenedWithoutABootstrapDocumentLoadsOnceASetUpBroughtIt)
{
    MZRBootstrap::resetBootstrap();
    auto article = articleWithSample(MZRShopArticleSample::SampleTypeReadingSample,
                                     QStringLiteral("https://leseprobe.example.org/42/leseprobe.epub"));
    MZRReadingSampleViewController* reader = MZRReadingSampleViewController::showModalReadingSampleForArticle(article, *navigation);
    ASSERT_TRUE(reader);
    reader->view();
    EXPECT_TRUE(reader->url().isEmpty());

    MZRBackendService::setupBackend();
    ASSERT_TRUE(testsupport::runUntil([reader] { return !reader->url().isEmpty(); }));
    EXPECT_EQ(reader->url().path(), QStringLiteral("/reader"));
}

// Every appearance of the reader, also after a screen pushed above it went, tells the usage
// events which sample was opened, by its plain address.
TEST_F(ReadingSample, EachAppearanceOfTheReaderIsAUsageEvent)
{
    auto recorder = std::make_shared<EventRecorder>();
    auto previous = platform::analytics::UsageEventReporter::setShared(recorder);
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    page->performAction(QStringLiteral("showReadingSample"));
    window.layoutIfNeeded();
    settle();
    ASSERT_TRUE(presentedReader());
    auto* readerNavigation = qobject_cast<platform::ui::NavigationController*>(navigation->presentedViewController());
    readerNavigation->pushViewController(new platform::ui::ViewController, false);
    settle();
    readerNavigation->popViewController(false);
    settle();
    std::vector<std::pair<QString, QVariantMap>> opened;
    for (const auto& event : recorder->events) {
        if (event.first == u"Open reading sample")
            opened.push_back(event);
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back().second,
              (QVariantMap{{QStringLiteral("Sample"), QStringLiteral("https://leseprobe.example.org/1101/leseprobe.epub")}}));
    navigation->dismissViewController();
    settle();
    platform::analytics::UsageEventReporter::setShared(previous);
}

// The reader's page stays on the reader's host; a page elsewhere, even the shop's, never
// loads in it. Frames inside the page follow the shop's rules.
TEST_F(ReadingSample, TheReadersPageStaysOnTheReadersHost)
{
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    page->performAction(QStringLiteral("showReadingSample"));
    MZRReadingSampleViewController* reader = presentedReader();
    ASSERT_TRUE(reader && reader->webView());
    const QUrl own = reader->url();
    QUrl otherPath = own;
    otherPath.setPath(QStringLiteral("/reader/page2"));
    QUrl otherPort = own;
    otherPort.setPort(own.port() + 1);
    using platform::web::NavigationType;
    const struct {
        QUrl url;
        NavigationType type;
        bool mainFrame;
        bool allowed;
    } cases[] = {
        {own, NavigationType::Other, true, true},
        {otherPath, NavigationType::LinkClicked, true, true},
        {otherPort, NavigationType::Other, true, false},
        {QUrl(QStringLiteral("https://elsewhere.example/x")), NavigationType::Redirect, true, false},
        {QUrl(QStringLiteral("javascript:alert(1)")), NavigationType::Other, true, false},
        {QUrl(QStringLiteral("https://elsewhere.example/x")), NavigationType::Other, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reader->webViewShouldStartLoadWithRequest(*reader->webView(), c.url, c.type, c.mainFrame), c.allowed)
            << qPrintable(c.url.toString());
    navigation->dismissViewController();
}

} // namespace
