#pragma once

#include "MZRArticleDetailPageSlideViewControllerDelegate.h"
#include "MZRBaseViewController.h"
#include "MZRScopeBar.h"
#include "MZRScopeBarDelegate.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopType.h"

#include <QPointer>

#include <memory>

class MZRFetchMoreArrayCollectionViewDataSource;
class MZRShopArticle;
class MZRShopArticleDisplayView;
class MZRShopArticleDisplayViewControllerDelegate;

// The base of every screen that shows a list of articles: an optional scope bar (phone
// only) above the article list, which it holds as a child. A tapped article opens the
// article pager over the same data source at that article; coming back, the list
// scrolls to the article last shown there. Subclasses answer the scope bar's taps.
class MZRShopArticleDisplayViewController : public MZRBaseViewController,
                                            public MZRContentInsetsHook,
                                            public MZRShopArticleCollectionViewControllerDelegate,
                                            public MZRArticleDetailPageSlideViewControllerDelegate,
                                            public MZRScopeBarDelegate {
    Q_OBJECT

public:
    explicit MZRShopArticleDisplayViewController(MZRShopType shopType, QObject* parent = nullptr);
    ~MZRShopArticleDisplayViewController() override;

    // Made on first access from the data source and shop type set then, with the screen
    // as its delegate.
    MZRShopArticleCollectionViewController* articleCollectionViewController();
    // The screen's view; its scope bar's delegate is the screen.
    MZRShopArticleDisplayView* contentView();

    // Held weakly: a subclass keeps it until the list is made, which holds it from then on.
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource)
    {
        m_dataSource = dataSource;
    }
    // Not owned.
    MZRShopArticleDisplayViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRShopArticleDisplayViewControllerDelegate* delegate) { m_delegate = delegate; }
    MZRShopType shopType() const { return m_shopType; }

    // Always true on a tablet, whose side menu takes the bar's place.
    bool hidesScopeBar() const;
    // Shows or hides the bar at once.
    void setHidesScopeBar(bool hides);
    bool shouldScrollToArticle() const { return m_shouldScrollToArticle; }
    void setShouldScrollToArticle(bool should) { m_shouldScrollToArticle = should; }
    // The article last shown in the pager, until the list has scrolled back to it.
    const std::shared_ptr<MZRShopArticle>& selectedArticle() const { return m_selectedArticle; }
    void setSelectedArticle(std::shared_ptr<MZRShopArticle> article) { m_selectedArticle = std::move(article); }
    // The data source's 1-based numbers on grid cells.
    bool showsArticlePosition() const;
    void setShowsArticlePosition(bool shows);

    // Scope identifier -> title or image; the bar stays hidden where hidesScopeBar says so.
    void setScopes(const MZRScopeBar::Scopes& scopes);

    // The scope bar at the proposed top; the list's content starts below it (10 points
    // further on the phone).
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    // The list's selection opens the pager at the tapped article.
    void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller, const QVariant& article,
                                     const platform::ui::IndexPath& indexPath) override;
    // Pushes the article feature's pager at the index (on a tablet inside the search
    // wrapper, with the modal search's buttons when the screen is inside it). Without a
    // navigation controller nothing happens.
    void displayPageSlideViewControllerWithDataSource(
        const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource, qsizetype selectedIndex);
    void didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index) override;
    // Pops the pager without animation when it is on top; a pager wrapped for the
    // tablet is not recognised.
    void closeArticleDetailPage();

protected:
    // The list made on first access; subclasses answer a list class of their own.
    virtual MZRShopArticleCollectionViewController* makeArticleCollectionViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    MZRShopType m_shopType;
    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_dataSource;
    MZRShopArticleDisplayViewControllerDelegate* m_delegate = nullptr;
    QPointer<MZRShopArticleCollectionViewController> m_articleCollectionViewController;
    QPointer<MZRShopArticleDisplayView> m_contentView;
    bool m_hidesScopeBar = false;
    bool m_shouldScrollToArticle = true;
    std::shared_ptr<MZRShopArticle> m_selectedArticle;
    // The pager last opened, so that it forgets this screen when the screen goes first.
    QPointer<platform::ui::ViewController> m_pager;
};
