/*
 * Brings the scanner screen to fullscreen results and reports the first load as finished after the
 * animation. Stored articles are shown at once; without them the answer to a metadata request is
 * stored, reloaded and drawn first.
 */
#include "MZRScannerSampleFullscreen.h"

#include "MZRScanResultsContainerView.h"
#include "MZRShopArticle.h"
#include "MZRWebService.h"

#include <QPointer>

void MZRScannerSampleFullscreen::firstContentDidLoad()
{
    if (!storedArticles().empty()) {
        showFullscreen();
        return;
    }
    QPointer<MZRScannerSampleFullscreen> self = this;
    MZRWebService::fullMetaDataOfArticlesWithIds(
        {QStringLiteral("4101"), QStringLiteral("2001"), QStringLiteral("1001"), QStringLiteral("3001")},
        [self](const MZRWebService::ArticleList& articles, const platform::Error&) {
            if (!self)
                return;
            // The mark has to be set before the articles are stored. The error is not looked at:
            // an empty answer still goes fullscreen, so loading ends.
            if (articles.size() > 1)
                articles.at(1)->setDeprecated(true);
            persistArticles(articles);
            self->loadPersistedArticles();
            self->updateResultsView();
            self->showFullscreen();
        });
}

void MZRScannerSampleFullscreen::showFullscreen()
{
    // The call toggles, so results already fullscreen would otherwise collapse.
    if (!resultsContainerView()->isFullscreen())
        toggleFullscreen();
    // Done once the results have moved up.
    QPointer<MZRScannerSampleFullscreen> self = this;
    platform::dispatchMainAfter(kFullscreenAnimationDuration + 0.1, [self] {
        if (!self)
            return;
        self->m_loading = false;
        self->firstLoadDidFinish();
    });
}
