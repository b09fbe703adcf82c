/*
 * Opens an article's reading sample in the backend's web reader and watches where that web view
 * goes. The static entry picks the sample, wraps a new reader in a navigation controller and
 * presents it; once the view loads, loadSample turns the sample's address into a request for the
 * base web view. The address kept from that step later decides about main-frame navigations, so it
 * has to be in place before the request goes out.
 */
#include "MZRReadingSampleViewController.h"

#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRQueryParameters.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleSample.h"
#include "MZRUsageEventReporter.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

MZRReadingSampleViewController::MZRReadingSampleViewController(const std::shared_ptr<MZRShopArticleSample>& sample,
                                                               QObject* parent)
    : MZRBaseWebViewController(parent)
{
    // A null sample or another type leaves m_readingSample null. loadSample and viewDidAppear both
    // test for that, so such a reader can still be shown and simply loads nothing.
    if (sample && sample->sampleType() == MZRShopArticleSample::SampleTypeReadingSample)
        m_readingSample = sample;
    else
        MZR_LOG_ERROR(QStringLiteral("Wrong sample format for online reader!"));
}

std::shared_ptr<MZRShopArticleSample>
MZRReadingSampleViewController::readingSampleOfArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    if (!article)
        return nullptr;
    // The article's own order decides: the first openable sample wins, and null entries are
    // skipped.
    for (const auto& sample : article->articleSamples()) {
        if (sample && sample->isOpenableReadingSample())
            return sample;
    }
    return nullptr;
}

MZRReadingSampleViewController*
MZRReadingSampleViewController::showModalReadingSampleForArticle(const std::shared_ptr<MZRShopArticle>& article,
                                                                 platform::ui::ViewController& presenter)
{
    const auto sample = readingSampleOfArticle(article);
    // A null article ends here too, since the search answers null for it; the log then carries an
    // empty number.
    if (!sample) {
        MZR_LOG_ERROR(QStringLiteral("No reading sample for article %1").arg(article ? article->artikelId().toString() : QString()));
        return nullptr;
    }
    auto* reader = new MZRReadingSampleViewController(sample);
    auto* navigation = new platform::ui::NavigationController(reader);
    presenter.presentViewController(navigation);
    // Refused while the screen presents another: nothing was read, nothing goes to the history.
    if (navigation->presentingViewController() != &presenter) {
        delete navigation;
        return nullptr;
    }
    // A work of the graph without a leading article has no number: stored, it would stand
    // for every such work (the history tells entries by number) and open no page.
    if (article && article->hash() > 0)
        MZRArticleList::defaultReadingSamplesHistory().addArticle(article);
    return reader;
}

QUrl MZRReadingSampleViewController::readerURL(const QUrl& base, const QString& sampleURL)
{
    // loadSample passes an empty base while there is no bootstrap, and reads the empty result as
    // "no address yet".
    if (!base.isValid() || base.isEmpty())
        return {};
    // Already escaped: added without a second escaping.
    const QByteArray encoded = QUrl::toPercentEncoding(sampleURL, "", "_~");
    // The sample's own separators must be escaped by now: "a/b?c=1" arrives as "a%2Fb%3Fc%3D1", so
    // its "?" and "=" stay inside the value of "epuburl". The escaped bytes are plain ASCII, which
    // fromLatin1 keeps unchanged.
    return mzr_URLByAddingParameters(
        base, {{QStringLiteral("epuburl"), QString::fromLatin1(encoded)}, {QStringLiteral("lang"), QStringLiteral("de")}},
        false);
}

void MZRReadingSampleViewController::viewDidLoad()
{
    MZRBaseWebViewController::viewDidLoad();
    setTitle(platform::localizedString(QStringLiteral("article_reading_sample")));
    navigationItem()->setRightBarButtonItem(new platform::ui::BarButtonItem(
        platform::ui::BarButtonItem::SystemItem::Done, [this] { dismissViewController(); }, this));
    loadSample();
}

// Runs when the view loads and again from the bootstrap callback, working out m_url afresh each
// time. A bootstrap that is there but yields no usable address ends the attempt without a retry.
void MZRReadingSampleViewController::loadSample()
{
    if (!m_readingSample || m_readingSample->sampleURL().isEmpty()) {
        MZR_LOG_ERROR(QStringLiteral("No sample content URL!"));
        return;
    }
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    m_url = readerURL(bootstrap ? bootstrap->URLForService(QStringLiteral("restOnlineReaderURL")) : QUrl(),
                      m_readingSample->sampleURL());
    if (m_url.isEmpty()) {
        // Without a document (a start offline once the kept one had grown too old) the
        // reader has no address: the set-up is asked for it, and the sample loads once it came.
        if (!bootstrap)
            MZRBackendService::whenTheBootstrapComes(this, [this] { loadSample(); });
        return;
    }
    // m_url is set before this call because the navigation check compares against it; with an
    // empty m_url the reader's own first page would not count as on the reader.
    setUrlRequest(platform::web::URLRequest::requestWithURL(m_url));
}

// Logs an event at each appearance, whether or not the page has loaded, as long as the sample has
// an address.
void MZRReadingSampleViewController::viewDidAppear(bool animated)
{
    MZRBaseWebViewController::viewDidAppear(animated);
    if (m_readingSample && !m_readingSample->sampleURL().isEmpty())
        MZRUsageEventReporter::logCustomEvent(QStringLiteral("Open reading sample"),
                                              {{QStringLiteral("Sample"), m_readingSample->sampleURL()}});
}

// Answers true to let the web view go on. Frames inside the page are left to the base class; the
// rules below concern the main frame only.
bool MZRReadingSampleViewController::webViewShouldStartLoadWithRequest(platform::web::WebView& webView, const QUrl& url,
                                                                        platform::web::NavigationType type,
                                                                        bool isMainFrame)
{
    if (!isMainFrame)
        return MZRBaseWebViewController::webViewShouldStartLoadWithRequest(webView, url, type, isMainFrame);
    // The page itself stays on the reader's host, over https (this machine's backend in
    // developer builds).
    const bool onReader = m_url.isValid() && url.host() == m_url.host() && url.port() == m_url.port()
        && (url.scheme() == u"https" || isNavigationAllowed(url));
    // Host and port both had to match. Qt gives port -1 for an address that names none, so an
    // explicit 443 and no port count as different places.
    if (onReader)
        return true;
    const QString scheme = url.scheme().toLower();
    // Only a clicked web link leaves for the system. Other navigation types, and clicked links of
    // other schemes, are refused below.
    if (type == platform::web::NavigationType::LinkClicked && (scheme == u"https" || scheme == u"http")) {
        MZR_LOG(QStringLiteral("opening %1 outside the reader").arg(url.host()));
        platform::ui::Application::openURL(url);
    } else {
        MZR_LOG_WARNING(QStringLiteral("refused the reader's navigation to %1:%2").arg(scheme, url.host()));
    }
    return false;
}
