/*
 * Opens the article pager on one fixed category and reports when its first article is ready.
 * viewDidLoad() asks for the list, listLoaded() selects the start article and waits for its page,
 * and finishFirstLoad() ends the loading state. On the tablet a wrapper passes on both the state
 * and the end of loading from the pager inside it.
 */
#include "MZRArticleSamplePager.h"

#include "MZRArticleDetailViewControllerProtocol.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRUtils.h"

#include "foundation/NotificationCenter.h"

#include <QPointer>

namespace {

// The wrapper is finished when the pager inside is.
class WrappedSamplePager : public MZRBaseSearchViewController_iPad, public MZRFirstLoadReporting {
public:
    explicit WrappedSamplePager(MZRArticleSamplePager* pager) : MZRBaseSearchViewController_iPad(pager), m_pager(pager)
    {
        pager->setFirstLoadFinishedHandler([this] { firstLoadDidFinish(); });
    }
    QString className() const override { return QStringLiteral("MZRArticleSamplePager"); }
    bool isLoadingFirstContent() const override { return m_pager && m_pager->isLoadingFirstContent(); }

private:
    QPointer<MZRArticleSamplePager> m_pager;
};

} // namespace

platform::ui::ViewController* MZRArticleSamplePager::makeScreen()
{
    auto* pager = new MZRArticleSamplePager;
    if (!MZRUtils::isDeviceiPad())
        return pager;
    return new WrappedSamplePager(pager);
}

MZRArticleSamplePager::MZRArticleSamplePager(QObject* parent)
    : MZRArticleDetailPageSlideViewController(nullptr, kStartIndex, parent)
    , m_articles(std::make_shared<MZRShopCategoryCollectionViewDataSource>(
          MZRShopCategory::categoryWithIdAndName(QStringLiteral("710"), QStringLiteral("Zweihundert Artikel"))))
{
    // The base class is constructed before `m_articles` exists, so it gets a null list there and
    // the real one here.
    setDataSource(m_articles);
}

// The observer's lambda holds a bare `this` and must be gone before the object is.
MZRArticleSamplePager::~MZRArticleSamplePager() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MZRArticleSamplePager::viewDidLoad()
{
    MZRArticleDetailPageSlideViewController::viewDidLoad();
    // Observes before loading, so that even a load finishing at once is heard. Only notifications
    // from this pager's own list count.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification, [this](const platform::Notification&) { listLoaded(); }, m_articles.get());
    m_articles->loadMore();
}

void MZRArticleSamplePager::listLoaded()
{
    // Later pages post the same notification; still observed, they would throw the reader back to
    // the start article.
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRLoadMoreFinishedNotification);
    // The pager found no item before the list had its first page.
    setSelectedArticleIndex(kStartIndex, false);
    auto* page = dynamic_cast<MZRFirstLoadReporting*>(pageViewController()->displayedArticleViewController());
    // A page that does not report its loading, or has already loaded, would never call the handler
    // below, so the load is finished here.
    if (!page || !page->isLoadingFirstContent()) {
        finishFirstLoad();
        return;
    }
    QPointer<MZRArticleSamplePager> self(this);
    page->setFirstLoadFinishedHandler([self] {
        if (self)
            self->finishFirstLoad();
    });
}

void MZRArticleSamplePager::finishFirstLoad()
{
    if (!m_loadingFirstContent)
        return;
    // Cleared before the report, so that a listener asking isLoadingFirstContent() gets false.
    m_loadingFirstContent = false;
    // The page lays out its record in the turn after.
    firstLoadDidFinishNextTurn();
}
