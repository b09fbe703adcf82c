#pragma once

#include "MZRArticleDetailBaseViewController.h"
#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRArticleDetailReviewTableViewController.h"
#include "MZRArticleDetailView_iPad.h"
#include "MZRArticleDetailRecommendationsComponentViewController_iPad.h"
#include "MZRRecommendationHeaderView_iPad.h"

#include <QPointF>

// The tablet's article page: the main column, a right column with the further components,
// reviews and audio samples, and the recommendations panel whose state (0 open,
// 1 collapsed, 2 maximized) every tablet page in memory follows.
class MZRArticleDetailViewController_iPad : public MZRArticleDetailBaseViewController,
                                            public MZRContentInsetsHook,
                                            public MZRNavigationBarItemsMask,
                                            public MZRRecommendationViewStateSupport,
                                            public MZRArticleDetailReviewTableViewControllerDelegate,
                                            public MZRRecommendationHeaderViewDelegate_iPad {
    Q_OBJECT

public:
    static constexpr double kBottomInsetOutsideTabBar = 49;
    static constexpr double kPortraitExtraBottomInset = 5;

    explicit MZRArticleDetailViewController_iPad(QObject* parent = nullptr);
    ~MZRArticleDetailViewController_iPad() override;

    MZRArticleDetailView_iPad* tabletView() const { return static_cast<MZRArticleDetailView_iPad*>(m_contentView); }
    platform::ui::ColumnView* rightContentView() const { return tabletView() ? tabletView()->rightContentView() : nullptr; }

    int recommendationViewState() const override;
    void setRecommendationViewState(int state) override;
    void setRecommendationViewState(unsigned state, bool animated);
    void recommendationViewStateChanged(const platform::Notification& notification);

    void successfullyLoadedFullMetaData() override;
    // The panel's first page, when it has none.
    void reloadRecommendations() override;
    void updateAudioBookSection() override;
    // A download in the subscription shows its online line: the subscription notes stand there.
    void updateViewVisibilities() override;
    QList<MZRArticleDetailComponentView*> componentViews() const override;
    // The panel goes with the column, its header too: no buttons over an empty panel.
    void hideContent(bool hide) override;
    // The panel is emptied as well: it lies above the loading indicator.
    void prepareForReuse() override;
    // No favourite and no cart item.
    quint32 mzr_navigationBarItems() const override { return 4; }
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

    // Scrolls the right column to the audio samples with room below them.
    void showAudioSamples();
    QStringList actionNames() const override;
    bool performAction(const QString& name) override;

    // A list growing keeps the right column where it is; a review opened or closed keeps
    // it too unless the review's top is out of view, then the review starts at the top.
    void willLoadMoreReviewsInArticleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list) override;
    void didLoadMoreReviewsInArticleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list) override;
    void articleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list,
                                                const platform::ui::IndexPath& indexPath,
                                                const platform::ui::IndexPath& oldIndexPath) override;
    QPointF originalOffset() const { return m_originalOffset; }

    MZRRecommendationHeaderView_iPad* recommendationHeaderView() const { return m_recommendationHeaderView; }
    // A header press tells every tablet page the panel's new state.
    void recommendationHeaderViewDidChangeToState(MZRRecommendationHeaderView_iPad& header, unsigned state) override;
    // The rows the maximized panel needs for all recommendations (none until it has its list).
    int numberOfRowsNeeded() const;
    MZRArticleDetailRecommendationsComponentViewController_iPad* recommendationsPanel() const;

protected:
    MZRArticleDetailView* makeContentView() override;
    platform::ui::ColumnView* secondColumnView() const override { return rightContentView(); }
    void buildColumn() override;
    platform::ui::ViewController* makeRecommendationsScreen() override;
    void prepareForSegue(const QString& identifier, platform::ui::ViewController* destination) override;
    void connectActions() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointF m_originalOffset;
    MZRRecommendationHeaderView_iPad* m_recommendationHeaderView = nullptr;
};
