#include "MZRKitSampleArticleList.h"

#include "MZRBackendService.h"
#include "MZRBasePagingController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRShopCategory.h"

#include "foundation/MainQueue.h"
#include "ui/Image.h"

#include <QPointer>

namespace {

// The category's pages, one after the other, as the category screens ask for them.
class SampleCategoryPaging : public MZRBasePagingController, public std::enable_shared_from_this<SampleCategoryPaging> {
public:
    explicit SampleCategoryPaging(std::shared_ptr<MZRShopCategory> category) : m_category(std::move(category)) {}

    void nextShopArticlesWithCompletion(Completion completion) override
    {
        std::weak_ptr<SampleCategoryPaging> weakSelf = shared_from_this();
        MZRBackendService::nextShopArticlesOfCategory(
            m_category, {}, {}, int(lastLoadedPage + 1),
            [weakSelf, completion](const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                   const std::shared_ptr<MZRPagingInfo>& paging, const platform::Error& error) {
                const auto self = weakSelf.lock();
                if (!self)
                    return;
                QVariantList items;
                if (!error) {
                    self->lastLoadedPage += 1;
                    self->pagingData = paging;
                    for (const auto& article : articles)
                        items.append(QVariant::fromValue(article));
                }
                completion(items, error);
            });
    }

private:
    std::shared_ptr<MZRShopCategory> m_category;
};

class SampleCategoryArticles : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    explicit SampleCategoryArticles(std::shared_ptr<MZRShopCategory> category)
        : m_paging(std::make_shared<SampleCategoryPaging>(std::move(category)))
    {
    }
    bool isMoreDataAvailable() const override { return m_paging->moreArticlesAvailable(); }

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override
    {
        m_paging->nextShopArticlesWithCompletion(std::move(completion));
    }
    void resetPaging() override { m_paging->reset(); }

private:
    std::shared_ptr<SampleCategoryPaging> m_paging;
};

} // namespace

MZRKitSampleArticleList::MZRKitSampleArticleList(const QString& sampleName, quint64 layoutMode, const QString& categoryId,
                                                 const QString& categoryName, QObject* parent)
    : MZRShopArticleDisplayViewController(MZRShopTypeBooks, parent)
    , m_sampleName(sampleName)
    , m_categoryName(categoryName)
    , m_articles(std::make_shared<SampleCategoryArticles>(MZRShopCategory::categoryWithIdAndName(categoryId, categoryName)))
{
    setDataSource(m_articles);
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setExclusiveLayoutMode(true);
    list->setLayoutMode(layoutMode);
}

MZRKitSampleArticleList::~MZRKitSampleArticleList() = default;

void MZRKitSampleArticleList::setLocalizedTitleByControllerIdentifier() { setTitle(m_categoryName); }

void MZRKitSampleArticleList::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    setScopes({{QStringLiteral("sorting"), QStringLiteral("Beliebtheit")},
               {QStringLiteral("filter"), QStringLiteral("Filter")},
               {kMZRScopeLayout, QVariant::fromValue(layoutButtonImage())}});
}

platform::ui::Image MZRKitSampleArticleList::layoutButtonImage()
{
    // The button shows the mode it switches to.
    const bool grid = articleCollectionViewController()->layoutMode() == 0;
    return platform::ui::Image::imageNamed(grid ? QStringLiteral("nb_listview") : QStringLiteral("nb_gridview"));
}

void MZRKitSampleArticleList::didSelectScope(MZRScopeBar& scopeBar, const QString& identifier)
{
    Q_UNUSED(scopeBar);
    if (identifier != kMZRScopeLayout)
        return;
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setLayoutMode(list->layoutMode() == 0 ? 1 : 0);
    contentView()->scopeView()->setImage(layoutButtonImage(), kMZRScopeLayout, true);
}

void MZRKitSampleArticleList::webShopCategoryCollectionViewControllerDidLoadArticles(
    MZRShopArticleCollectionViewController& controller)
{
    Q_UNUSED(controller);
    if (!m_loadingFirstContent)
        return;
    m_loadingFirstContent = false;
    // The list reloads right after this notice: the screen is finished one turn later.
    platform::dispatchMainAsync([self = QPointer(this)] {
        if (self)
            self->firstLoadDidFinish();
    });
}
