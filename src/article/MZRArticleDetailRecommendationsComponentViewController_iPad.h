#pragma once

#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/ViewController.h"

#include <QSizeF>

#include <memory>
#include <optional>

class MZRRecommendationHeaderView_iPad;
class MZRShopArticle;
class MZRUnlimitedRecommendationCollectionDataSource;

// The grid of the tablet's recommendations panel over the paged recommendations of the
// article: two rows, or every loaded one when maximized (or after a reset outside the
// collapsed state), fading out while collapsed. The header it answers belongs to the page.
namespace platform::ui {
class CollectionView;
}

class MZRArticleDetailRecommendationsComponentViewController_iPad : public platform::ui::ViewController,
                                                                    public platform::ui::CollectionViewDelegateFlowLayout {
    Q_OBJECT

public:
    // The grid's side inset and, on the tablet, its item width and spacing.
    static constexpr double kSideInset = 22;
    static constexpr double kItemWidth = 100;
    static constexpr double kItemSpacing = 10;
    static constexpr double kItemHeight = 180;
    static constexpr double kTopInset = 10;
    static constexpr double kBottomInset = 20;
    static constexpr double kFadeDuration = 0.35;
    static constexpr double kFooterWidth = 320;
    static constexpr double kFooterHeight = 60;

    explicit MZRArticleDetailRecommendationsComponentViewController_iPad(QObject* parent = nullptr);
    ~MZRArticleDetailRecommendationsComponentViewController_iPad() override;

    const std::shared_ptr<MZRUnlimitedRecommendationCollectionDataSource>& dataSource() const { return m_dataSource; }
    void setHeaderView(MZRRecommendationHeaderView_iPad* header) { m_header = header; }
    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    // Another article starts the list over (its pages and page number); no load starts here.
    // No article empties the grid and loads nothing until the next one.
    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article);

    // The header's state: a press has changed it before the panel hears of it.
    unsigned recommendationViewState() const;
    void setRecommendationViewState(unsigned state);
    void reset();
    void updateVisibleItems();
    void updateMaximizeButtonState();
    void reloadData();
    // Loads the first page when nothing is loaded yet.
    void loadIfEmpty();

    static quint64 numberOfArticleCellsInRowForWidth(double width);
    // The rows every recommendation the service reports needs, at least one cell per row.
    int numberOfRowsNeeded() const;
    // The grid, made once the panel has an article and its view.
    platform::ui::CollectionView* collectionView() const { return m_collectionView; }
    platform::ui::View* collectionContainerView() const { return m_container; }
    // A tapped recommendation opens the swipe screen over the recommendations at it.
    void didSelectItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                  const platform::ui::IndexPath& indexPath) override;
    // The swipe screen over the recommendations at the item, in the tablet's search
    // wrapper (with the search buttons only inside the modal search), pushed.
    void openArticlePagerAtIndex(qsizetype index);
    // The loading footer while the service has a further page.
    std::optional<QSizeF> referenceSizeForFooterInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;
    // After a turn the state's items again: a grid a reset had opened is cut back.
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void setupRecommendationView();
    void setupScrollingEnabled();
    bool isLandscape() const;

    std::shared_ptr<MZRUnlimitedRecommendationCollectionDataSource> m_dataSource;
    std::shared_ptr<MZRShopArticle> m_article;
    MZRRecommendationHeaderView_iPad* m_header = nullptr;
    platform::ui::CollectionView* m_collectionView = nullptr;
    platform::ui::View* m_container = nullptr;
    unsigned m_state = 0;
};
