#pragma once

#include "MZRArticleDetailPageViewController.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBaseViewController.h"
#include "MZRNavigationBarItems.h"

#include <QMetaObject>

// A page with a recommendations panel (the tablet's) tells and takes the panel's state,
// so a swipe carries it over: 0 open, 1 collapsed, 2 maximized.
class MZRRecommendationViewStateSupport {
public:
    virtual ~MZRRecommendationViewStateSupport() = default;
    virtual int recommendationViewState() const = 0;
    virtual void setRecommendationViewState(int state) = 0;
};

// The screen an article list opens on a tapped article: the user swipes through the
// list's articles, and the title tells where in the list ("3 / 120"). Each page shown
// is told to the delegate, so the list can scroll along.
class MZRArticleDetailPageSlideViewController : public MZRBaseViewController,
                                                public MZRArticlePager,
                                                public MZRArticleDetailPageViewControllerDelegate,
                                                public MZRNavigationBarItemsMask,
                                                public MZRNavigationBarItemsBooksellerSupport {
    Q_OBJECT

public:
    // Article lists open this screen from now on.
    static void installArticlePager();

    explicit MZRArticleDetailPageSlideViewController(
        const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource = nullptr,
        qsizetype selectedArticleIndex = 0, QObject* parent = nullptr);
    ~MZRArticleDetailPageSlideViewController() override;

    QString className() const override { return QStringLiteral("MZRArticleDetailPageSlideViewController"); }

    // Taken by the pager when it is made: give it before the first index.
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource)
    {
        m_dataSource = dataSource;
    }
    MZRArticleDetailPageSlideViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRArticleDetailPageSlideViewControllerDelegate* delegate) { m_delegate = delegate; }

    // The index the pager shows (before the pager exists, the one it will start at).
    qsizetype selectedArticleIndex();
    void setSelectedArticleIndex(qsizetype index, bool animated) override;
    void setPagerDelegate(MZRArticleDetailPageSlideViewControllerDelegate* delegate) override { setDelegate(delegate); }

    // Made on first use, over this screen's data source.
    MZRArticleDetailPageViewController* pageViewController();
    // Replaces the pager's page maker (before the pager is made), for other kinds of page.
    void setPageFactory(MZRArticleDetailPageViewController::PageFactory factory) { m_pageFactory = std::move(factory); }

    // The title at the position, and the back button of a swipe screen below this one.
    void updateNavigationItem();

    // The bar items and bookseller article of the page on screen.
    quint32 mzr_navigationBarItems() const override;
    std::shared_ptr<MZRShopArticle> booksellerArticle() const override;

    // --- the pager's delegate
    void didDisplayArticleAtIndex(MZRArticleDetailPageViewController& pager, qsizetype index) override;
    void willMoveToViewController(MZRArticleDetailPageViewController& pager, MZRArticleDetailViewControllerProtocol* coming,
                                  MZRArticleDetailViewControllerProtocol* current) override;

    // Coming back to the app asks the list for more, unless a page is on its way or
    // there is none left.
    void didBecomeActive();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_dataSource;
    MZRArticleDetailPageSlideViewControllerDelegate* m_delegate = nullptr;
    MZRArticleDetailPageViewController::PageFactory m_pageFactory;
    QPointer<MZRArticleDetailPageViewController> m_pageViewController;
    qsizetype m_selectedArticleIndex = 0;
    QMetaObject::Connection m_activation;
};
