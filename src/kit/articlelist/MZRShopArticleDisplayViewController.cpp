/*
 * Hosts the article list as a child under a scope bar and opens the article pager when an item is
 * tapped. List and content view are made on first request, possibly before the view loads, and are
 * joined in viewDidLoad(). While the pager is open it reports the article it displays; the last
 * one is remembered, and the list can scroll to it when this screen appears again. Insets flow
 * from the proposed values through the bar height and the layout's own insets into the list's
 * offsets.
 */
#include "MZRShopArticleDisplayViewController.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"

using platform::ui::CollectionView;

MZRShopArticleDisplayViewController::MZRShopArticleDisplayViewController(MZRShopType shopType, QObject* parent)
    : MZRBaseViewController(parent), m_shopType(shopType)
{
}

MZRShopArticleDisplayViewController::~MZRShopArticleDisplayViewController()
{
    // The pager calls back into this object, so the link must be cut before the object goes away.
    if (MZRArticlePager* pager = MZRArticlePager::pagerOf(m_pager))
        pager->setPagerDelegate(nullptr);
    // The list becomes a child, and the content view the view, when the view loads; asked
    // for before that (for the bar or the layout), they have no owner.
    if (m_articleCollectionViewController && !m_articleCollectionViewController->parent())
        delete m_articleCollectionViewController.data();
    if (m_contentView && !isViewLoaded() && !m_contentView->parent())
        delete m_contentView.data();
}

MZRShopArticleCollectionViewController* MZRShopArticleDisplayViewController::articleCollectionViewController()
{
    if (!m_articleCollectionViewController) {
        m_articleCollectionViewController = makeArticleCollectionViewController();
        // Set here and not in the factory method, so whatever list that method returns reports its
        // taps to this screen.
        m_articleCollectionViewController->setDelegate(this);
    }
    return m_articleCollectionViewController;
}

MZRShopArticleCollectionViewController* MZRShopArticleDisplayViewController::makeArticleCollectionViewController()
{
    // The data source is held weakly and locked once, when the list is made. It must be set by
    // then, or the list starts without one.
    return new MZRShopArticleCollectionViewController(m_dataSource.lock(), m_shopType);
}

MZRShopArticleDisplayView* MZRShopArticleDisplayViewController::contentView()
{
    if (!m_contentView) {
        // The screen size is only a starting frame; the flexible mask lets the view follow its
        // parent.
        m_contentView = new MZRShopArticleDisplayView(QRectF(QPointF(), platform::Device::screenSize()));
        m_contentView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
        m_contentView->scopeView()->setDelegate(this);
    }
    return m_contentView;
}

void MZRShopArticleDisplayViewController::loadView() { setView(contentView()); }

void MZRShopArticleDisplayViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    addChildViewController(list);
    platform::ui::View* container = contentView()->contentViewContainer();
    platform::ui::View* listView = list->view();
    listView->setFrame(container->bounds());
    listView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    container->addSubview(listView);
    // Loading the view sets the flag to the device default, hidden on the iPad and shown
    // elsewhere. A different choice has to be made after this point to last.
    m_hidesScopeBar = MZRUtils::isDeviceiPad();
}

QList<platform::ui::ViewController*> MZRShopArticleDisplayViewController::shownChildViewControllers() const
{
    // The list can exist before viewDidLoad() has made it a child, so its parent is checked as
    // well.
    if (m_articleCollectionViewController && m_articleCollectionViewController->parentViewController() == this)
        return {m_articleCollectionViewController.data()};
    return {};
}

void MZRShopArticleDisplayViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    contentView()->scopeView()->setHidden(hidesScopeBar());
}

void MZRShopArticleDisplayViewController::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // Needs both a reported article and the flag. The article is cleared after the scroll, so the
    // next plain appearance leaves the list where the user put it.
    if (m_selectedArticle && m_shouldScrollToArticle) {
        articleCollectionViewController()->scrollToArticle(
            m_selectedArticle, CollectionView::ScrollPositionCenteredVertically | CollectionView::ScrollPositionCenteredHorizontally,
            true);
        m_selectedArticle = nullptr;
    }
}

// On the iPad the answer is true whatever the flag holds.
bool MZRShopArticleDisplayViewController::hidesScopeBar() const { return MZRUtils::isDeviceiPad() || m_hidesScopeBar; }

void MZRShopArticleDisplayViewController::setHidesScopeBar(bool hides)
{
    m_hidesScopeBar = hides;
    contentView()->scopeView()->setHidden(hides);
}

bool MZRShopArticleDisplayViewController::showsArticlePosition() const
{
    // The setting lives in the data source: without one it reads as false, and setting it does
    // nothing.
    const auto source = dataSource();
    return source && source->showsArticlePosition();
}

void MZRShopArticleDisplayViewController::setShowsArticlePosition(bool shows)
{
    if (const auto source = dataSource())
        source->setShowsArticlePosition(shows);
}

void MZRShopArticleDisplayViewController::setScopes(const MZRScopeBar::Scopes& scopes)
{
    MZRScopeBar* bar = contentView()->scopeView();
    bar->setHidden(hidesScopeBar());
    bar->setScopes(scopes);
}

void MZRShopArticleDisplayViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    contentView()->setScopeViewInset(insets);
    // A bar taken out of the view takes no room, as a hidden one.
    const double bar = hidesScopeBar() || !contentView()->containsScopeView() ? 0 : contentView()->scopeView()->bounds().height();
    const QMarginsF layout = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(m_shopType)->collectionViewInsets();
    // With a visible bar of 44 and a layout top of 8, the indicator offset is 52 and the phone's
    // content offset 62. With the bar hidden they are 8 and 18.
    const double top = bar + layout.top();
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setScrollViewIndicatorInsetOffset(QMarginsF(0, top, 0, 0));
    // On the phone the first row keeps 10 points from the bar.
    list->setCollectionViewContentInsetOffset(
        QMarginsF(layout.left(), MZRUtils::isDeviceiPad() ? top : top + 10, layout.right(), layout.bottom()));
}

void MZRShopArticleDisplayViewController::didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller,
                                                                      const QVariant& article,
                                                                      const platform::ui::IndexPath& indexPath)
{
    Q_UNUSED(controller);
    Q_UNUSED(article);
    // The pager runs over the same data source as the list, so the item number is enough to find
    // the article. The section is dropped, which fits a list with a single section.
    displayPageSlideViewControllerWithDataSource(dataSource(), indexPath.item());
}

void MZRShopArticleDisplayViewController::displayPageSlideViewControllerWithDataSource(
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource, qsizetype selectedIndex)
{
    platform::ui::NavigationController* navigation = navigationController();
    // The pager comes from a hook, so this code needs no knowledge of its class. Without a hook or
    // a navigation controller the tap has no effect.
    const auto& makePager = MZRArticleFeatureHooks::shared().makeArticlePager;
    if (!navigation || !makePager)
        return;
    platform::ui::ViewController* pagerScreen = makePager(dataSource);
    MZRArticlePager* pager = MZRArticlePager::pagerOf(pagerScreen);
    if (!pager) {
        // Nothing owns the new screen before the push, so one that is no pager has to be deleted
        // here.
        delete pagerScreen;
        return;
    }
    platform::ui::ViewController* pushed = pagerScreen;
    if (MZRUtils::isDeviceiPad()) {
        // On the iPad the wrapper is what gets pushed, while the delegate, the index and m_pager
        // still refer to the inner screen.
        auto* wrapper = new MZRBaseSearchViewController_iPad(pagerScreen);
        wrapper->setShowSearchBarButtonItems(MZRUtils::isViewControllerInSearch(this));
        pushed = wrapper;
    }
    // Delegate and start index are in place before the push, so the pager opens on the tapped
    // article.
    pager->setPagerDelegate(this);
    pager->setSelectedArticleIndex(selectedIndex, false);
    m_pager = pagerScreen;
    navigation->pushViewController(pushed, true);
}

void MZRShopArticleDisplayViewController::didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index)
{
    Q_UNUSED(pager);
    const auto source = dataSource();
    // Each report replaces the one before: after a tap on item 3 and paging to item 7, the article
    // at 7 is kept. A missing data source, or an object of another type, leaves null and so no
    // scroll on return.
    m_selectedArticle = source ? source->objectForIndexPath(platform::ui::IndexPath::forItem(index, 0))
                                     .value<std::shared_ptr<MZRShopArticle>>()
                               : nullptr;
}

void MZRShopArticleDisplayViewController::closeArticleDetailPage()
{
    platform::ui::NavigationController* navigation = navigationController();
    // Pops only while the top screen is recognised as a pager, so a call at another time leaves
    // the stack alone.
    if (navigation && MZRArticlePager::pagerOf(navigation->topViewController()))
        navigation->popViewController(false);
}
