#pragma once

#include "GVKFloatingAlertsViewControllerDelegate.h"
#include "GVKNetworkGraphViewDataSource.h"
#include "GVKNetworkGraphViewDelegate.h"
#include "MZRBaseViewController.h"
#include "MZRMorvinNextSearchViewControllerDelegate.h"

#include "foundation/Error.h"
#include "net/OperationQueue.h"
#include "ui/ImageView.h"
#include "ui/View.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class GVKFloatingAlertsViewController;
class GVKNetworkGraphView;
class GVKNetworkGraphItemView;
class MZRNextArticle;
class MZRNextGraphItemView;
class MZRNextTreeNode;
class MZRShopArticle;

namespace platform::ui {
class Button;
class GestureRecognizer;
class TapGestureRecognizer;
} // namespace platform::ui

inline const QString kMZRMorvinNextInfoFloatingAlert = QStringLiteral("kMZRMorvinNextInfoFloatingAlert");
inline const QString kMZRMorvinNextHelpFloatingAlert = QStringLiteral("kMZRMorvinNextHelpFloatingAlert");

// The linked-works graph of an article: the article in the centre, the works linked to it
// on a ring, and around each of those the works linked to that one. Tapping a ring or
// outer item makes it the centre; tapping the centre or double-tapping any item opens its
// article page. Created with the article and pushed by the caller.
class MZRNextGraphViewController : public MZRBaseViewController,
                                   public GVKNetworkGraphViewDataSource,
                                   public GVKNetworkGraphViewDelegate,
                                   public GVKNetworkGraphViewItemSizes,
                                   public GVKNetworkGraphViewSelection,
                                   public GVKFloatingAlertsViewControllerDelegate,
                                   public MZRMorvinNextSearchDidSearchForTerm,
                                   public MZRMorvinNextSearchDidSelectArticle,
                                   public MZRMorvinNextSearchStartSortimentSearch,
                                   public MZRMorvinNextSearchDidStartScanner,
                                   public MZRMorvinNextSearchDidClose {
    Q_OBJECT

public:
    static constexpr int kCentrePageSize = 20;
    static constexpr int kMaxConcurrentRingLoads = 3;

    explicit MZRNextGraphViewController(std::shared_ptr<MZRShopArticle> article, QObject* parent = nullptr);
    ~MZRNextGraphViewController() override;

    // Lets the article page's graph button push this screen.
    static void installArticleHook();
    // The item view of a work at a depth of the graph (0 the centre), with the reading-sample
    // button shown or not, and the item size there; also for the developer samples.
    static MZRNextGraphItemView* makeItemView(const std::shared_ptr<MZRNextArticle>& article, std::size_t depth);
    static QSizeF itemSizeForDepth(std::size_t depth);

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    const std::shared_ptr<MZRNextTreeNode>& rootItem() const { return m_rootItem; }
    bool isReloading() const { return m_isReloading; }
    bool isAnimatingItemChange() const { return m_isAnimatingItemChange; }
    const QString& lastSearchTerm() const { return m_lastSearchTerm; }

    GVKNetworkGraphView* nextGraphView() const;
    platform::ui::View* floatingAlertsContainerView() const { return m_floatingAlertsContainerView; }
    platform::ui::Button* helpButton() const { return m_helpButton; }
    platform::ui::Button* searchButton() const { return m_searchButton; }
    platform::ui::ImageView* placeholderImageView() const { return m_placeholderImageView; }
    platform::ui::View* placeholderBorderView() const { return m_placeholderBorderView; }
    GVKFloatingAlertsViewController* floatingAlertsViewController() const { return m_floatingAlertsViewController; }
    const platform::net::OperationQueue& queue() const { return m_queue; }

    // Graph data source and delegate.
    qsizetype numberOfSubItemsAtIndexPath(GVKNetworkGraphView& graphView, const platform::ui::IndexPath& indexPath) override;
    GVKNetworkGraphItemView* viewForItemAtIndexPath(GVKNetworkGraphView& graphView,
                                                    const platform::ui::IndexPath& indexPath) override;
    QSizeF sizeForItemsWithDepth(GVKNetworkGraphView& graphView, std::size_t depth) override;
    void didSelectItemAtIndexPath(GVKNetworkGraphView& graphView,
                                  const std::optional<platform::ui::IndexPath>& indexPath) override;

    // Floating-alert delegate.
    void didAddFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert& alert) override;
    void didCloseFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;
    void didRemoveFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;

    // Search delegate: the last typed term comes back next time; a pick becomes the centre;
    // the shop's search and the scanner open once the search is gone. A close or a pick
    // returns to this screen, which logs its usage event then as on any appearance.
    void morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController& controller,
                                                        const QString& term) override;
    void morvinNextSearchViewControllerDidSelectArticle(MZRMorvinNextSearchViewController& controller,
                                                        const std::shared_ptr<MZRShopArticle>& article) override;
    void morvinNextSearchViewControllerStartSortimentSearchWithTerm(MZRMorvinNextSearchViewController& controller,
                                                                    const QString& term) override;
    void didStartScannerInMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) override;
    void didCloseMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) override;

    // Actions.
    void openSearch();
    void openHelpFromButton();
    void handleDoubleTap(platform::ui::GestureRecognizer* recognizer);
    void openReadingSample(GVKNetworkGraphItemView* itemView);
    // Pushes the graph's scanner (the search's scanner button leads here).
    void openScanner();

    // A new centre: the search's pick, or anything else that hands the screen an article.
    // Pending ring loads are cancelled; the old tree stays until the new one arrives.
    void showArticle(const std::shared_ptr<MZRShopArticle>& article);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // "Morvin Next Graph" with the current centre.
    void logUsageEvent();
    void reloadData();
    void centreLoaded(unsigned generation, const std::shared_ptr<MZRNextTreeNode>& tree, const platform::Error& error);
    void loadChildrenOfNode(const std::shared_ptr<MZRNextTreeNode>& node);
    void ringNodeLoaded(const std::shared_ptr<MZRNextTreeNode>& node, const std::shared_ptr<MZRNextTreeNode>& tree);
    void selectItemAtIndexPath(const platform::ui::IndexPath& indexPath);
    void startActivityFromItemView(GVKNetworkGraphItemView* itemView);
    void stopActivity();
    void placeFirstLoadPlaceholders();
    void startPulse();
    void openDetailViewForArticle(const std::shared_ptr<MZRShopArticle>& article);
    void openHelp();
    void showNextInfoFloatingAlert();
    void showHelpFloatingAlert();
    void showHelpFloatingAlertWithTitle(const QString& title, const QString& message, const QString& identifier);
    // The centre's failed load: the offline alert without an answer, else the load-error alert.
    void showLoadFailureFloatingAlert(const platform::Error& error);
    // Takes the failure alert away and shows the graph and the help button again: its retry,
    // or any later centre that loads.
    void leaveLoadFailure();
    // The container is as large as its banners, so the graph below takes every other touch;
    // the graph centres its root in what they leave open.
    void fitFloatingAlertsContainer();
    double floatingAlertsHeightForWidth(double width);
    void viewDidLayoutSubviews();
    MZRNextTreeNode* nodeAtIndexPath(const platform::ui::IndexPath& indexPath) const;

    std::shared_ptr<MZRShopArticle> m_article;
    std::shared_ptr<MZRNextTreeNode> m_rootItem;
    // Guarded: a navigation controller frees its views before the screens it holds.
    QPointer<GVKNetworkGraphView> m_nextGraphView;
    platform::ui::View* m_floatingAlertsContainerView = nullptr;
    platform::ui::Button* m_helpButton = nullptr;
    platform::ui::Button* m_searchButton = nullptr;
    QPointer<platform::ui::ImageView> m_placeholderImageView;
    QPointer<platform::ui::View> m_placeholderBorderView;
    platform::ui::TapGestureRecognizer* m_doubleTapRecognizer = nullptr;
    GVKFloatingAlertsViewController* m_floatingAlertsViewController = nullptr;
    platform::net::OperationQueue m_queue{kMaxConcurrentRingLoads};
    QString m_lastSearchTerm;
    // Each centre request counts one up; an answer of an older one is not installed.
    unsigned m_centreGeneration = 0;
    // Each loading animation counts one up; its delayed steps act only while it is the last.
    unsigned m_activityGeneration = 0;
    quint64 m_placeholderCoverTicket = 0;
    QSizeF m_laidOutSize;
    bool m_isReloading = false;
    bool m_isAnimatingItemChange = false;
};
