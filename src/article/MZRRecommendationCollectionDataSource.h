#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRRecommendationCellView.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class MZRReviewer;
class MZRShopArticle;
class MZRWZWLink;

// The recommendations under an article, shared by the phone and tablet pages: the
// article's complementing articles, then the works the recommendation service links to
// its work. Shows two rows or everything, and puts on each cell the avatar of one
// bookseller behind its link: a favourite bookseller of the user when one recommends it,
// else the first. Bookseller records are fetched once per bookseller until resetData().
class MZRRecommendationCollectionDataSource : public MZRFetchMoreArrayCollectionViewDataSource,
                                              public MZRRecommendationCellViewDelegate {
public:
    using Links = std::vector<std::shared_ptr<MZRWZWLink>>;
    using ReviewerCompletion = std::function<void(const std::shared_ptr<MZRReviewer>& reviewer)>;
    using OpenBooksellerProfileBlock = std::function<void(const std::shared_ptr<MZRReviewer>& reviewer)>;

    // Reads the ids of the user's favourite booksellers once.
    MZRRecommendationCollectionDataSource();
    ~MZRRecommendationCollectionDataSource() override;

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    virtual void setArticle(std::shared_ptr<MZRShopArticle> article) { m_article = std::move(article); }
    // No: at most two rows; yes: every loaded article.
    bool showAllRecommendations() const { return m_showAllRecommendations; }
    void setShowAllRecommendations(bool showAll) { m_showAllRecommendations = showAll; }
    // Set by the owner before each reload; 0 shows no cell while collapsed.
    quint64 numberOfArticleCellsInRow() const { return m_numberOfArticleCellsInRow; }
    void setNumberOfArticleCellsInRow(quint64 cells) { m_numberOfArticleCellsInRow = cells; }
    const OpenBooksellerProfileBlock& openBooksellerProfileBlock() const { return m_openBooksellerProfileBlock; }
    void setOpenBooksellerProfileBlock(OpenBooksellerProfileBlock block) { m_openBooksellerProfileBlock = std::move(block); }
    const QStringList& favoriteBooksellerIds() const { return m_favoriteBooksellerIds; }
    void setFavoriteBooksellerIds(const QStringList& ids) { m_favoriteBooksellerIds = ids; }
    // The record fetched for a bookseller id (decimal), if any since the last reset.
    std::shared_ptr<MZRReviewer> cachedReviewer(const QString& booksellerId) const;
    qsizetype reviewerCacheCount() const { return qsizetype(m_reviewerCache.size()); }

    // The links of the loaded recommendations; the base keeps none.
    virtual Links wzwLinks() const { return {}; }
    // The last link naming the article's work, or none.
    std::shared_ptr<MZRWZWLink> wzwLinkForArticle(const std::shared_ptr<MZRShopArticle>& article) const;
    // The bookseller to show for a link, at once when cached. Not called for a link
    // without booksellers or when the record cannot be fetched.
    void reviewerIdForWzWLink(const std::shared_ptr<MZRWZWLink>& link, ReviewerCompletion completion);

    bool isMoreDataAvailable() const override { return false; }
    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;

    void recommendationCellView(MZRRecommendationCellView& cellView, const std::shared_ptr<MZRReviewer>& bookseller) override;

protected:
    // resetData() lands here: collapsed again, no reviewers; the article, favourites and
    // cells per row stay. Subclasses extend it.
    void resetPaging() override;
    // Completions hold this weakly.
    std::weak_ptr<MZRRecommendationCollectionDataSource*> weakSelf() const { return m_self; }

private:
    std::shared_ptr<MZRShopArticle> m_article;
    bool m_showAllRecommendations = false;
    quint64 m_numberOfArticleCellsInRow = 0;
    OpenBooksellerProfileBlock m_openBooksellerProfileBlock;
    QStringList m_favoriteBooksellerIds;
    std::map<QString, std::shared_ptr<MZRReviewer>> m_reviewerCache;
    std::shared_ptr<MZRRecommendationCollectionDataSource*> m_self;
};
