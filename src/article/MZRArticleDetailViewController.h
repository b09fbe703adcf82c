#pragma once

#include "MZRArticleDetailBaseViewController.h"
#include "MZRArticleDetailRecommendationsComponentViewController.h"
#include "MZRArticleDetailReviewTableViewController.h"

#include <QPointF>

// The phone's article page: one column in a scroll view that keeps its place while
// another screen covers it.
class MZRArticleDetailViewController : public MZRArticleDetailBaseViewController,
                                       public MZRContentInsetsHook,
                                       public MZRNavigationBarItemsMask,
                                       public MZRArticleDetailReviewTableViewControllerDelegate,
                                       public MZRArticleDetailRecommendationsComponentViewControllerDelegate {
    Q_OBJECT

public:
    static constexpr double kCustomerReviewsBottomSpacing = 20.0;
    static constexpr double kBooksellerReviewsVerticalSpacing = 25.0;
    static constexpr double kLoadMoreRecommendationsButtonHeight = 44.0;

    explicit MZRArticleDetailViewController(QObject* parent = nullptr);

    void updateViewVisibilities() override;
    void updateContainerHeights() override;
    void hideContent(bool hide) override;
    // The next article starts at its top, not at the place kept for the one shown before.
    void prepareForReuse() override;
    // The cart item and the bookseller's options, no favourite.
    quint32 mzr_navigationBarItems() const override { return 6; }
    // The proposal is not taken: the scroll view runs under the bars without insets.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    // Scrolls the audio samples into view with room below them.
    void showAudioSamples();
    void loadMoreRecommendations();
    // For a look: the recommendations at the top of the visible area, also once they have
    // loaded or grown.
    void showRecommendations();
    MZRArticleDetailRecommendationsComponentViewController* recommendationsComponent() const;
    // The button goes when nothing or everything is shown; the container takes the grid's height.
    void recommendationsComponentViewControllerDidLoadRecommendations(MZRArticleDetailRecommendationsComponentViewController& component,
                                                                      bool needsDelay) override;
    // For a look at the lists: the reviews at the top of the page; one load-more step of
    // both lists; the first customer review opened, as a tap on its text opens it.
    void showReviews();
    void loadMoreReviews();
    void openFirstCustomerReview();
    QStringList actionNames() const override;
    bool performAction(const QString& name) override;

    // A list growing keeps the page where it is; a review opened or closed starts at the
    // top of the visible area, as far as the page can scroll.
    void willLoadMoreReviewsInArticleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list) override;
    void didLoadMoreReviewsInArticleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list) override;
    void articleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list,
                                                const platform::ui::IndexPath& indexPath,
                                                const platform::ui::IndexPath& oldIndexPath) override;
    QPointF originalOffset() const { return m_originalOffset; }

    platform::ui::Button* loadMoreRecommendationsButton() const { return m_loadMoreRecommendationsButton; }
    QPointF scrollViewContentOffset() const { return m_scrollViewContentOffset; }

protected:
    void buildColumn() override;
    void prepareForSegue(const QString& identifier, platform::ui::ViewController* destination) override;
    void connectActions() override;
    void viewWillDisappear(bool animated) override;
    void viewWillAppear(bool animated) override;

private:
    platform::ui::Button* m_loadMoreRecommendationsButton = nullptr;
    platform::ui::LayoutConstraint* m_recommendationsHeightConstraint = nullptr;
    platform::ui::LayoutConstraint* m_loadMoreRecommendationsButtonHeightConstraint = nullptr;
    platform::ui::LayoutConstraint* m_customerReviewsBottomSpaceConstraint = nullptr;
    platform::ui::LayoutConstraint* m_booksellerReviewsVerticalSpaceConstraint = nullptr;
    QPointF m_scrollViewContentOffset;
    QPointF m_originalOffset;
    bool m_keepsRecommendationsInView = false;
};
