#include "MZRNextScanViewController.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBackendService.h"
#include "MZRErrorTypes.h"
#include "MZRNextGraphViewController.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"
#include "MZRUsageEventReporter.h"

#include "ui/NavigationController.h"

#include <QPointer>

#include <algorithm>

MZRNextScanViewController::MZRNextScanViewController(QObject* parent) : MZRGenericCodeScannerViewController(parent) {}

MZRNextScanViewController::~MZRNextScanViewController() = default;

void MZRNextScanViewController::viewDidLoad()
{
    MZRGenericCodeScannerViewController::viewDidLoad();
    // STUB(title view): the logo "sp_zq_logo_navbar" becomes the title view once the
    // navigation item has one.
}

void MZRNextScanViewController::viewWillDisappear(bool animated)
{
    m_restartTimer.stop();
    MZRGenericCodeScannerViewController::viewWillDisappear(animated);
}

void MZRNextScanViewController::didReadCode(const QString& code)
{
    m_lookingUp = true;
    m_restartTimer.stop();
    QPointer<MZRNextScanViewController> self = this;
    // The code goes out as read; the REST client encodes it as one query value.
    MZRBackendService::searchDovavurazuWithTerm(
        code, [self, code](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
            if (self)
                self->finishLookup(code, articles, error);
        });
}

void MZRNextScanViewController::finishLookup(const QString& code,
                                             const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                             const platform::Error& error)
{
    m_lookingUp = false;
    if (articles.empty() && mzr_isNetworkError(error)) {
        // Not a miss: the catalogue was not asked. Nothing opens and nothing is counted.
        MZRToastView::presentGenericOfflineToast();
        if (!isShownOnTop())
            return;
        QPointer<MZRNextScanViewController> self = this;
        m_restartTimer.start(kRestartDelay, [self] {
            if (self && self->isShownOnTop())
                self->startScanning();
        });
        return;
    }
    if (!articles.empty()) {
        const std::shared_ptr<MZRShopArticle>& article = articles.front();
        persistResult(article);
        if (isShownOnTop())
            openNextGraphWithArticle(article);
    } else if (isShownOnTop()) {
        openModalSearchViewWithTerm(code);
    }
    if (!error) {
        const QString outcome = articles.empty() ? QStringLiteral("failed") : QStringLiteral("successfull");
        MZRUsageEventReporter::logCustomEvent(QStringLiteral("Morvin Next Graph scan ") + outcome,
                                              {{QStringLiteral("Scanned code"), code}});
    }
}

bool MZRNextScanViewController::isShownOnTop() const { return isAppearing() && !presentedViewController(); }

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
    // STUB(search screen): MZRMorvinNextSearchViewController opens here with the term,
    // searching at once, once it lands.
    Q_UNUSED(term);
}
