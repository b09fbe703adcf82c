#include "MZRNextScanViewController.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBackendService.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRCodeScannerComponentViewController.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZRNextGraphViewController.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"
#include "MZRUsageEventReporter.h"

#include "foundation/NotificationCenter.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>

#include <algorithm>

MZRNextScanViewController::MZRNextScanViewController(QObject* parent) : MZRGenericCodeScannerViewController(parent) {}

MZRNextScanViewController::~MZRNextScanViewController() = default;

void MZRNextScanViewController::viewDidLoad()
{
    MZRGenericCodeScannerViewController::viewDidLoad();
    navigationItem()->setTitleView(new platform::ui::ImageView(platform::ui::Image::imageNamed(QStringLiteral("sp_zq_logo_navbar"))));
}

void MZRNextScanViewController::viewWillAppear(bool animated)
{
    MZRGenericCodeScannerViewController::viewWillAppear(animated);
    // The shop's search it hands a term to comes from a screen below it.
    startFollowingPresentations();
}

void MZRNextScanViewController::viewWillDisappear(bool animated)
{
    m_restartTimer.stop();
    stopFollowingPresentations();
    MZRGenericCodeScannerViewController::viewWillDisappear(animated);
}

void MZRNextScanViewController::didReadCode(const QString& code)
{
    ++m_lookupsInFlight;
    m_restartTimer.stop();
    QPointer<MZRNextScanViewController> self = this;
    const quint64 results = MZRBackendService::scanResultsGeneration();
    // The code goes out as read; the REST client encodes it as one query value.
    MZRBackendService::searchDovavurazuWithTerm(
        code, [self, code, results](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
            if (self) {
                self->finishLookup(code, articles, error, results);
                return;
            }
            // Left with Back before the answer: the find is stored all the same, nothing opens.
            if (!articles.empty() && results == MZRBackendService::scanResultsGeneration())
                persistResult(articles.front());
        });
}

void MZRNextScanViewController::startScanning()
{
    if (m_lookupsInFlight > 0)
        return;
    MZRGenericCodeScannerViewController::startScanning();
}

void MZRNextScanViewController::finishLookup(const QString& code,
                                             const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                             const platform::Error& error, quint64 results)
{
    const bool lastAnswer = m_lookupsInFlight > 0 && --m_lookupsInFlight == 0;
    if (articles.empty() && error) {
        // Not a miss: the catalogue did not answer. Nothing opens and nothing is counted.
        MZRToastView::presentLoadFailureToastForError(error);
        if (!lastAnswer || !isAppearing())
            return;
        QPointer<MZRNextScanViewController> self = this;
        m_restartTimer.start(kRestartDelay, [self] {
            if (self)
                self->startScanning();
        });
        return;
    }
    // Only the screen shown on top opens what a code found; one left meanwhile stays as it
    // is, and one covered meanwhile films again once the cover has gone.
    const bool shownOnTop = isShownOnTop();
    if (!articles.empty()) {
        const std::shared_ptr<MZRShopArticle>& article = articles.front();
        // Not stored for the next user when the results were cleared meanwhile.
        if (results == MZRBackendService::scanResultsGeneration())
            persistResult(article);
        if (shownOnTop)
            openNextGraphWithArticle(article);
    } else if (shownOnTop) {
        openModalSearchViewWithTerm(code);
    }
    if (!shownOnTop && lastAnswer)
        startScanning();
    if (!error) {
        const QString outcome = articles.empty() ? QStringLiteral("failed") : QStringLiteral("successfull");
        MZRUsageEventReporter::logCustomEvent(QStringLiteral("Morvin Next Graph scan ") + outcome,
                                              {{QStringLiteral("Scanned code"), code}});
    }
}

void MZRNextScanViewController::persistResult(const std::shared_ptr<MZRShopArticle>& article)
{
    if (!article)
        return;
    const MZRArchivedUserSettings settings;
    std::vector<std::shared_ptr<MZRShopArticle>> results = settings.scanResults();
    const bool stored = std::any_of(results.cbegin(), results.cend(), [&article](const std::shared_ptr<MZRShopArticle>& entry) {
        return entry->isEqualToShopArticle(article);
    });
    if (stored)
        return;
    results.push_back(article);
    settings.setScanResults(results);
    // The scanner tab's list shown meanwhile reads it again, else its next change would
    // store the list without this find.
    platform::NotificationCenter::defaultCenter().post(MZRScanResultsRefreshedNotification);
}

void MZRNextScanViewController::openNextGraphWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    navigation->pushViewController(new MZRNextGraphViewController(article), true);
}

void MZRNextScanViewController::openModalSearchViewWithTerm(const QString& term)
{
    MZRMorvinNextSearchViewController* search = MZRMorvinNextSearchViewController::searchViewController();
    search->setMorvinNextSearchDelegate(this);
    search->presentOnViewController(*this, term, true);
}

void MZRNextScanViewController::morvinNextSearchViewControllerStartSortimentSearchWithTerm(
    MZRMorvinNextSearchViewController& /*controller*/, const QString& term)
{
    // The camera, off since the code was read, films again once the shop's search is gone.
    m_resumeAfterPresentation = true;
    dismissViewController([term] {
        if (const auto& openSearch = MZRSearchHooks::shared().openSearchWithTerm)
            openSearch(term);
    });
}

void MZRNextScanViewController::didStartScannerInMorvinNextSearchViewController(MZRMorvinNextSearchViewController& /*controller*/)
{
    QPointer<MZRNextScanViewController> self = this;
    dismissViewController([self] {
        if (self)
            self->startScanning();
    });
}

void MZRNextScanViewController::didCloseMorvinNextSearchViewController(MZRMorvinNextSearchViewController& /*controller*/)
{
    startScanning();
}
