/*
 * Lets the user page through the articles of a list and keeps the navigation title in step with
 * the page shown. The inner pager is made on first need by pageViewController() and becomes a
 * child in viewDidLoad; it reports each displayed page back here, which renews the title and
 * informs the outer delegate. The list is held weakly and locked for each use. While the screen is
 * visible, a return of the app to the foreground can also load more of the list.
 */
#include "MZRArticleDetailPageSlideViewController.h"

#include "MZRArticleDetailBaseViewController.h"
#include "MZRArticleDetailPageSlideViewControllerDelegate.h"
#include "MZRArticleDetailViewControllerProtocol.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

void MZRArticleDetailPageSlideViewController::installArticlePager()
{
    // Puts a factory into the shared hooks, so that other code can open this screen without naming
    // its class. It has to run before that hook is used.
    MZRArticleFeatureHooks::shared().makeArticlePager =
        [](const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource) {
            return new MZRArticleDetailPageSlideViewController(dataSource);
        };
}

MZRArticleDetailPageSlideViewController::MZRArticleDetailPageSlideViewController(
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource, qsizetype selectedArticleIndex,
    QObject* parent)
    : MZRBaseViewController(parent), m_dataSource(dataSource), m_selectedArticleIndex(selectedArticleIndex)
{
    m_pageFactory = [](const std::shared_ptr<MZRShopArticle>& article, qsizetype index) {
        return static_cast<MZRArticleDetailViewControllerProtocol*>(
            MZRArticleDetailBaseViewController::articleDetailViewControllerWithArticle(article, index));
    };
}

MZRArticleDetailPageSlideViewController::~MZRArticleDetailPageSlideViewController()
{
    QObject::disconnect(m_activation);
    // The pager may still be alive after this body has run; without this it could report a page to
    // an object already being destroyed.
    if (m_pageViewController)
        m_pageViewController->setDelegate(nullptr);
}

MZRArticleDetailPageViewController* MZRArticleDetailPageSlideViewController::pageViewController()
{
    // The member is assigned before the delegate and the index are set. A page reported during the
    // setup leads through updateNavigationItem back to this method, which then finds the pager
    // instead of making a second one.
    if (!m_pageViewController) {
        m_pageViewController = new MZRArticleDetailPageViewController(m_pageFactory, this);
        m_pageViewController->setDataSource(m_dataSource.lock());
        m_pageViewController->setDelegate(this);
        m_pageViewController->setSelectedArticleIndex(m_selectedArticleIndex, false);
    }
    return m_pageViewController;
}

qsizetype MZRArticleDetailPageSlideViewController::selectedArticleIndex()
{
    // Asking for the index makes the pager if there is none yet.
    return pageViewController()->selectedArticleIndex();
}

void MZRArticleDetailPageSlideViewController::setSelectedArticleIndex(qsizetype index, bool animated)
{
    if (!m_pageViewController) {
        // The pager starts at the index when it is made.
        m_selectedArticleIndex = index;
        // Makes the pager at once; animated has no effect on this path, since the first index is
        // set without animation.
        pageViewController();
        return;
    }
    m_pageViewController->setSelectedArticleIndex(index, animated);
}

void MZRArticleDetailPageSlideViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    MZRArticleDetailPageViewController* pager = pageViewController();
    addChildViewController(pager);
    pager->view()->setFrame(view()->bounds());
    pager->view()->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(pager->view());
    updateNavigationItem();
}

QList<platform::ui::ViewController*> MZRArticleDetailPageSlideViewController::shownChildViewControllers() const
{
    // The pager can exist before viewDidLoad has added it, so it counts as shown only once this
    // screen is its parent.
    if (m_pageViewController && m_pageViewController->parentViewController() == this)
        return {m_pageViewController.data()};
    return {};
}

void MZRArticleDetailPageSlideViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    updateNavigationItem();
}

void MZRArticleDetailPageSlideViewController::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // Only now is the screen surely in its navigation stack, for the back button.
    updateNavigationItem();
    // Drops an earlier connection first, so that appearing twice in a row does not make
    // didBecomeActive run twice for one activation.
    QObject::disconnect(m_activation);
    m_activation = connect(&platform::ui::ApplicationLifecycle::shared(), &platform::ui::ApplicationLifecycle::didBecomeActive,
                           this, &MZRArticleDetailPageSlideViewController::didBecomeActive);
}

void MZRArticleDetailPageSlideViewController::viewDidDisappear(bool animated)
{
    MZRBaseViewController::viewDidDisappear(animated);
    // A screen out of sight should neither load more articles nor change titles when the app
    // becomes active.
    QObject::disconnect(m_activation);
}

void MZRArticleDetailPageSlideViewController::didBecomeActive()
{
    // A second request while one is out, or one past the end, would add a page twice.
    if (const auto source = m_dataSource.lock(); source && source->isMoreDataAvailable() && !source->isLoadingMore())
        source->loadMore();
    updateNavigationItem();
}

void MZRArticleDetailPageSlideViewController::updateNavigationItem()
{
    // When the search screen wraps this one, the title goes to the wrapper, and the wrapper is
    // also the screen to look for in the navigation stack.
    auto* wrapper = qobject_cast<MZRBaseSearchViewController_iPad*>(parentViewController());
    if (wrapper)
        wrapper->updateNavigationItem();
    const auto source = m_dataSource.lock();
    // The count the pages reach, so the last page is not "90 / 100"; a list without a total
    // of its own (an inspiration module's) has no title.
    const qsizetype shown = pageViewController()->selectedArticleIndex() + 1;
    // A total other than 0 implies that source is not null, which the next condition relies on.
    // With index 4, a list total of 100 and 90 reachable pages, the title is "5 / 90". With 20
    // loaded, more to come and index 20, shown is 21 and the total is raised from 20 to 21.
    quint64 total = source && source->totalNumberOfItems() != 0 ? pageViewController()->numberOfArticles() : 0;
    // On the page that waits past the loaded end of a list that counts only what it loaded,
    // never "21 / 20".
    if (total != 0 && source->isMoreDataAvailable())
        total = std::max(total, quint64(shown));
    const QString position = QString::number(shown);
    QString title;
    if (!MZRUtils::isDeviceiPad()) {
        platform::ui::ViewController* inStack = wrapper ? static_cast<platform::ui::ViewController*>(wrapper) : this;
        if (platform::ui::NavigationController* navigation = navigationController()) {
            const QList<platform::ui::ViewController*> stack = navigation->viewControllers();
            // Gives -1 for the bottom screen and -2 when this one is not in the stack; the check
            // below rejects both.
            const qsizetype below = stack.indexOf(inStack) - 1;
            if (below >= 0 && below < stack.size()) {
                // The back button's text belongs to the item of the screen below, so it is set
                // there, and only when that screen is another article pager.
                auto* lower = qobject_cast<MZRArticleDetailPageSlideViewController*>(stack.at(below));
                const QString back = platform::localizedString(QStringLiteral("generic_button_title_back"));
                platform::ui::NavigationItem* item = lower ? lower->navigationItem() : nullptr;
                // Set once: the title runs again with every page shown.
                if (item && (!item->backBarButtonItem() || item->backBarButtonItem()->title() != back))
                    item->setBackBarButtonItem(new platform::ui::BarButtonItem(back));
            }
        }
        if (total != 0)
            title = QStringLiteral("%1 / %2").arg(position).arg(total);
    } else if (total != 0) {
        title = QStringLiteral("%1 %2 %3").arg(position, platform::localizedString(QStringLiteral("generic_by"))).arg(total);
    }
    if (wrapper) {
        wrapper->setTitle(title);
        // Clears this screen's own title, so that only the wrapper carries one.
        setTitle(QString());
    } else {
        setTitle(title);
    }
}

quint32 MZRArticleDetailPageSlideViewController::mzr_navigationBarItems() const
{
    // Reads the member instead of calling pageViewController(), so that a mere query does not
    // create the pager. Without a pager, a displayed page or support for the mask in that page,
    // the result is 0.
    auto* page = m_pageViewController ? m_pageViewController->displayedArticleViewController() : nullptr;
    const auto* mask = page ? dynamic_cast<const MZRNavigationBarItemsMask*>(page) : nullptr;
    return mask ? mask->mzr_navigationBarItems() : 0;
}

std::shared_ptr<MZRShopArticle> MZRArticleDetailPageSlideViewController::booksellerArticle() const
{
    auto* page = m_pageViewController ? m_pageViewController->displayedArticleViewController() : nullptr;
    // Not every page has to offer this interface; one that does not gives a null article.
    const auto* bookseller = page ? dynamic_cast<const MZRNavigationBarItemsBooksellerSupport*>(page) : nullptr;
    return bookseller ? bookseller->booksellerArticle() : nullptr;
}

void MZRArticleDetailPageSlideViewController::didDisplayArticleAtIndex(MZRArticleDetailPageViewController&, qsizetype index)
{
    // The title is renewed before the delegate is told, so the delegate already finds the new
    // position in place.
    updateNavigationItem();
    if (m_delegate)
        m_delegate->didDisplayArticleAtIndex(*this, index);
}

void MZRArticleDetailPageSlideViewController::willMoveToViewController(MZRArticleDetailPageViewController&,
                                                                       MZRArticleDetailViewControllerProtocol* coming,
                                                                       MZRArticleDetailViewControllerProtocol* current)
{
    // Only a page with the panel (the tablet's) has a state to hand on.
    const auto* leaving = dynamic_cast<const MZRRecommendationViewStateSupport*>(current);
    auto* next = dynamic_cast<MZRRecommendationViewStateSupport*>(coming);
    // A cast from a null page gives null too, so a missing neighbour ends here, as does a move
    // from a page to itself.
    if (!leaving || !next || leaving == next)
        return;
    // Only state 1 is handed on as it is; any other value arrives as 0.
    next->setRecommendationViewState(leaving->recommendationViewState() == 1 ? 1 : 0);
}
