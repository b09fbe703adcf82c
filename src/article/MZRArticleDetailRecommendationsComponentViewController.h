/*
 * Declares the controller that puts an article's recommendations into the phone page, and the
 * delegate through which the page learns that the grid may need another height. The page calls
 * setupWithArticle for a new article and loadMore for the full list; the answers come later
 * through the delegate.
 */
#pragma once

#include "MZRArticleDetailRecommendationsDisplayViewControllerProtocol.h"

#include "ui/ViewController.h"

#include <memory>

class MZRArticleDetailRecommendationsComponentViewController;
class MZRRecommendationCollectionDataSource;

namespace platform::ui {
class CollectionView;
}

// Called after a finished load as well as on a new content size, with needsDelay true in both
// cases.
class MZRArticleDetailRecommendationsComponentViewControllerDelegate {
public:
    virtual ~MZRArticleDetailRecommendationsComponentViewControllerDelegate() = default;
    // The grid's content size changed; the page sizes its container to it.
    virtual void recommendationsComponentViewControllerDidLoadRecommendations(
        MZRArticleDetailRecommendationsComponentViewController& component, bool needsDelay) = 0;
};

// The phone page's recommendations: two rows of the article's recommendations until the
// page's button asks for all of them.
class MZRArticleDetailRecommendationsComponentViewController : public platform::ui::ViewController,
                                                               public MZRArticleDetailRecommendationsDisplayViewControllerProtocol {
    Q_OBJECT

public:
    explicit MZRArticleDetailRecommendationsComponentViewController(QObject* parent = nullptr);
    ~MZRArticleDetailRecommendationsComponentViewController() override;

    // Not owned.
    MZRArticleDetailRecommendationsComponentViewControllerDelegate* delegate() const { return m_delegate; }
    // The pointer is used on later loads, so a delegate that goes first has to be cleared here.
    void setDelegate(MZRArticleDetailRecommendationsComponentViewControllerDelegate* delegate) { m_delegate = delegate; }
    // Made on first use: the single-page source.
    const std::shared_ptr<MZRRecommendationCollectionDataSource>& dataSource();
    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    // Loads the view when it is not loaded yet.
    platform::ui::CollectionView* collectionView();
    bool showAllRecommendations();

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;
    MZRArticleDetailRecommendationsDisplayViewController* recommendationsDisplayViewController() const override
    {
        return m_displayViewController;
    }
    // Shows all recommendations; nothing once they are.
    void loadMore();
    // Counts the cells per row for the present width, then reloads and lays out the grid at once.
    void reloadData();
    // Returns 0 when the grid has no flow layout or the width holds no whole cell.
    quint64 numberOfArticleCellsInRowForWidth(double width);

    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MZRArticleDetailRecommendationsComponentViewControllerDelegate* m_delegate = nullptr;
    // Null until dataSource() is first called, so even the methods of this class go through that
    // accessor.
    std::shared_ptr<MZRRecommendationCollectionDataSource> m_dataSource;
    std::shared_ptr<MZRShopArticle> m_article;
    // Null until viewDidLoad has run.
    MZRArticleDetailRecommendationsDisplayViewController* m_displayViewController = nullptr;
};
