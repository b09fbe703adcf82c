/*
 * Opens the graph screen on a fixed article and looks at its state at short intervals until the
 * first content has settled, then stops looking and reports the load.
 */
#include "MZRNextGraphSample.h"

#include "MZRShopArticle.h"

#include "net/OperationQueue.h"

namespace {

std::shared_ptr<MZRShopArticle> sampleArticle()
{
    auto article = MZRShopArticle::createWithArticleId(qint64(1001), QString(), QString(), QString());
    article->setWerkId(500);
    article->setTitel(QStringLiteral("Der Sommer am See"));
    return article;
}

} // namespace

MZRNextGraphSample::MZRNextGraphSample(QObject* parent)
    : MZRNextGraphViewController(sampleArticle(), parent)
{
}

void MZRNextGraphSample::viewDidLoad()
{
    MZRNextGraphViewController::viewDidLoad();
    // The loads end on their own time; a look now and then is enough for a picture.
    m_check.start(0.1, [this] { checkFirstLoad(); }, true);
}

void MZRNextGraphSample::checkFirstLoad()
{
    // A reload that ended without a root item counts as offline; the placeholder may then stay in
    // place, so its removal isn't waited for.
    const bool offline = !isReloading() && !rootItem();
    const bool done = !isReloading() && !isAnimatingItemChange() && queue().operationCount() == 0
                      && (offline || !placeholderBorderView()->superview());
    if (!done)
        return;
    // The timer repeats, so without the stop the next look would report the load again.
    m_check.stop();
    m_loadingFirstContent = false;
    firstLoadDidFinish();
}
