#pragma once

#include "ui/PageViewController.h"

#include "net/Reachability.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class MZRArticleDetailPageViewController;
class MZRArticleDetailViewControllerProtocol;
class MZRFetchMoreArrayCollectionViewDataSource;
class MZRShopArticle;

// Hears where the pager goes.
class MZRArticleDetailPageViewControllerDelegate {
public:
    virtual ~MZRArticleDetailPageViewControllerDelegate() = default;
    // A page came on screen, or the list grew under it: `index` is the shown item.
    virtual void didDisplayArticleAtIndex(MZRArticleDetailPageViewController& pager, qsizetype index) = 0;
    // A swipe or a presentation heads for `coming`; a swipe may still be given up.
    virtual void willMoveToViewController(MZRArticleDetailPageViewController& pager,
                                          MZRArticleDetailViewControllerProtocol* coming,
                                          MZRArticleDetailViewControllerProtocol* current)
    {
        (void)pager;
        (void)coming;
        (void)current;
    }
    virtual void didMoveToViewController(MZRArticleDetailPageViewController& pager,
                                         MZRArticleDetailViewControllerProtocol* page)
    {
        (void)pager;
        (void)page;
    }
};

// Swipes sideways through the article pages of a load-more list. Around the shown item
// a window of pages stays ready (three on each side over Wi-Fi, one otherwise), so a
// neighbour has its full record before it slides in; pages leaving the window are
// emptied and wait in a pool for another item. A position past the loaded part gets a
// page without article, which asks the list for more through its helper and takes its
// article when the list has it.
//
// The pager owns every page it made (also the one shown, which the page view controller
// only holds as its child while shown).
class MZRArticleDetailPageViewController : public platform::ui::ViewController,
                                           public platform::ui::PageViewControllerDataSource,
                                           public platform::ui::PageViewControllerDelegate {
    Q_OBJECT

public:
    using Page = MZRArticleDetailViewControllerProtocol;
    // Makes a new page for the article (null for a page that waits for its article) at
    // the index; its view is not loaded yet.
    using PageFactory = std::function<Page*(const std::shared_ptr<MZRShopArticle>& article, qsizetype index)>;

    explicit MZRArticleDetailPageViewController(PageFactory pageFactory, QObject* parent = nullptr);
    ~MZRArticleDetailPageViewController() override;

    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource)
    {
        m_dataSource = dataSource;
    }
    MZRArticleDetailPageViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRArticleDetailPageViewControllerDelegate* delegate) { m_delegate = delegate; }

    qsizetype selectedArticleIndex() const { return m_selectedArticleIndex; }
    // The articles the pages reach: what the list has loaded, and while it can load more,
    // its total when that is larger.
    quint64 numberOfArticles() const;
    void setSelectedArticleIndex(qsizetype index) { setSelectedArticleIndex(index, false); }
    // Shows the item's page; nothing when the list has no such item. Kept pages that show
    // another work than the list now has at their place are made anew (a module's articles
    // replaced by the full list under the pager).
    void setSelectedArticleIndex(qsizetype index, bool animated);

    // The shown page whose index is the selected one, or null.
    Page* displayedArticleViewController() const;
    platform::ui::PageViewController* pageViewController();

    // Half the width of the window; a new width takes effect at the next move.
    qsizetype numberOfControllersToPreload() const { return m_numberOfControllersToPreload; }
    // The pages in service by index, and the pool in the order it hands pages out last.
    const QMap<qsizetype, Page*>& currentArticleControllers() const { return m_currentArticleControllers; }
    const QList<Page*>& reusableArticleControllers() const { return m_reusableArticleControllers; }
    // Every page made so far and not gone.
    qsizetype pageCount() const;

    // --- the page view controller's source and delegate
    platform::ui::ViewController* viewControllerBeforeViewController(platform::ui::PageViewController& pageViewController,
                                                                     platform::ui::ViewController* viewController) override;
    platform::ui::ViewController* viewControllerAfterViewController(platform::ui::PageViewController& pageViewController,
                                                                    platform::ui::ViewController* viewController) override;
    void willTransitionToViewControllers(platform::ui::PageViewController& pageViewController,
                                         const QList<platform::ui::ViewController*>& pendingViewControllers) override;
    void didFinishAnimating(platform::ui::PageViewController& pageViewController, bool finished,
                            const QList<platform::ui::ViewController*>& previousViewControllers,
                            bool transitionCompleted) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    qsizetype lastIndex() const;
    Page* viewControllerForIndex(qsizetype index);
    Page* articleViewControllerForArticle(const std::shared_ptr<MZRShopArticle>& article, qsizetype index);
    void presentViewControllerForIndex(qsizetype index, bool animated);
    void didMoveToArticleDetailViewController(Page* page, qsizetype index);
    void setCurrentArticleIndex(qsizetype index);
    // Makes or keeps the pages up to `reach` on each side of the selected one.
    void fillWindow(qsizetype reach);
    void poolPagesOfOtherWorks();
    // Takes the kept page out of its place into the pool, to be emptied after the frame;
    // answers the next kept page.
    QMap<qsizetype, Page*>::iterator poolPage(QMap<qsizetype, Page*>::iterator kept);
    void updatePreloadingWithNetworkStatus(platform::net::Reachability::Status status);
    void loadMoreFinished();
    Page* currentPage() const;
    static Page* pageOf(platform::ui::ViewController* controller);

    PageFactory m_pageFactory;
    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_dataSource;
    MZRArticleDetailPageViewControllerDelegate* m_delegate = nullptr;
    qsizetype m_selectedArticleIndex = 0;
    QPointer<platform::ui::PageViewController> m_pageViewController;
    qsizetype m_numberOfControllersToPreload = 1;
    QMap<qsizetype, Page*> m_currentArticleControllers;
    QList<Page*> m_reusableArticleControllers;
    // Pages of the pool not yet told prepareForReuse.
    QList<Page*> m_pagesToEmpty;
    QList<QPointer<platform::ui::ViewController>> m_madePages;
    bool m_observingLoadMore = false;
    bool m_fillingWindowLater = false;
    // Half the window of the last move.
    qsizetype m_windowReach = 1;
};
