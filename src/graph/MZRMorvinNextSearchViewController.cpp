/*
 * Runs a modal article search: it takes a term, has the data source load hits for it and passes
 * the user's choices to a delegate. presentOnViewController stores the first term and picks the
 * transition, viewDidLoad builds the bar, buttons and hint, and viewWillAppear fills the field.
 * The search button or the presentation's completion then sets the data source's term and calls
 * startSearching, and loadMoreFinished ends the indicator. The hint's hidden state doubles as the
 * record that a search has begun, which the footer height reads.
 */
#include "MZRMorvinNextSearchViewController.h"

#include "MZRAutoLayoutLabel.h"
#include "MZRBackendNotifications.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRMorvinNextSarchNavigationBar.h"
#include "MZRMorvinNextSearchBar.h"
#include "MZRMorvinNextSearchCollectionviewDataSource.h"
#include "MZRMorvinNextSearchFooterView.h"
#include "MZRMorvinNextSearchTransitionAnimator.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"
#include "MZRUserSettings.h"
#include "MZRViewControllerActivityIndicator.h"

#include "GVKTheming.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/BarButtonItem.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

using platform::localizedString;
using platform::ui::BarButtonItem;
using platform::ui::CollectionView;
using platform::ui::NavigationController;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

constexpr double kHintTop = 40;
constexpr double kHintSide = 20;
constexpr double kHeaderHeight = 44;
// Collapsed, not zero: before the first search there is nothing to say below the list.
constexpr double kFooterHeightBeforeSearch = 0.01;
constexpr double kFooterHeightWithResults = 90;
constexpr double kFooterHeightWithoutResults = 200;

// The platform's search bar is its own text field: the walk finds the bar itself.
View* findTextFieldInView(View* view)
{
    if (!view)
        return nullptr;
    // Tested before the subviews, so a view that is itself a search bar is returned without
    // descending. Otherwise the walk is depth first and the first match wins.
    if (qobject_cast<platform::ui::SearchBar*>(view))
        return view;
    for (View* subview : view->subviews()) {
        if (View* found = findTextFieldInView(subview))
            return found;
    }
    return nullptr;
}

} // namespace

MZRMorvinNextSearchViewController* MZRMorvinNextSearchViewController::searchViewController()
{
    auto* controller = new MZRMorvinNextSearchViewController(std::make_shared<MZRMorvinNextSearchCollectionviewDataSource>());
    // The screen's own mode stays the grid: the user's grid or list choice neither
    // applies nor changes here.
    controller->setExclusiveLayoutMode(true);
    return controller;
}

// The data source is passed to the base as a copy and only then moved into the member. Bases are
// initialised before members, so both end up sharing the same object.
MZRMorvinNextSearchViewController::MZRMorvinNextSearchViewController(
    std::shared_ptr<MZRMorvinNextSearchCollectionviewDataSource> dataSource)
    : MZRShopArticleCollectionViewController(dataSource, MZRShopType(1)), m_nextSearchDataSource(std::move(dataSource))
{
}

MZRMorvinNextSearchViewController::~MZRMorvinNextSearchViewController()
{
    // The bar is held weakly and may be gone before the screen. If it is still there, it must not
    // call back into a half-destroyed delegate.
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
    // The data source is shared with the base class and can outlive this object, so the block set
    // in viewWillAppear is taken back here.
    m_nextSearchDataSource->setSortimentSearchBlock(nullptr);
}

MZRMorvinNextSearchViewControllerDelegate* MZRMorvinNextSearchViewController::morvinNextSearchDelegate() const
{
    // A null m_delegateObject has two meanings: the delegate was never a QObject, or it was one
    // and has been destroyed. The flag tells them apart, and only the second case makes m_delegate
    // dangling.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void MZRMorvinNextSearchViewController::setMorvinNextSearchDelegate(MZRMorvinNextSearchViewControllerDelegate* delegate)
{
    m_delegate = delegate;
    // A cross-cast from the delegate interface to QObject, which yields null for a delegate that
    // is not one. Such a delegate is kept as a plain pointer, so it must outlive this screen or be
    // reset with null.
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = object != nullptr;
    m_delegateObject = object;
}

template <typename Call>
Call* MZRMorvinNextSearchViewController::delegateWith() const
{
    // The small interfaces derive virtually from the delegate base, so a static_cast down to them
    // would not compile. A null delegate gives a null result, which lets callers do with a single
    // check.
    return dynamic_cast<Call*>(morvinNextSearchDelegate());
}

const std::shared_ptr<MZRMorvinNextSearchTransitionAnimator>& MZRMorvinNextSearchViewController::transitionAnimator()
{
    if (!m_transitionAnimator)
        m_transitionAnimator = std::make_shared<MZRMorvinNextSearchTransitionAnimator>();
    return m_transitionAnimator;
}

void MZRMorvinNextSearchViewController::presentOnViewController(ViewController& presenting, const QString& initialSearchTerm,
                                                                bool searchImmediately, View* fromView)
{
    auto* navigation =
        new NavigationController(NavigationController::navigationBarClass<MZRMorvinNextSarchNavigationBar>(), this);
    // Only the zoom needs this screen as transitioning delegate. The form sheet leaves it unset,
    // so the animator is not made on that path.
    if (fromView) {
        navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::Custom);
        navigation->setTransitioningDelegate(this);
        transitionAnimator()->setFromView(fromView);
    } else {
        navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::FormSheet);
    }
    // Set before presenting, because viewWillAppear consumes it. A null string there means "use
    // the stored last term", while an empty but non-null one clears the field.
    m_initialSearchTerm = initialSearchTerm;
    QPointer<MZRMorvinNextSearchViewController> self(this);
    // The lambda carries its own copy of the term: viewWillAppear empties m_initialSearchTerm when
    // it uses it, so the member cannot be relied on in the completion.
    presenting.presentViewController(navigation, [self, initialSearchTerm, searchImmediately] {
        if (!self)
            return;
        if (searchImmediately && !initialSearchTerm.isEmpty()) {
            self->m_nextSearchDataSource->setSearchTerm(initialSearchTerm);
            self->startSearching();
        } else if (self->m_searchBar) {
            self->m_searchBar->becomeFirstResponder();
        }
    });
}

void MZRMorvinNextSearchViewController::viewDidLoad()
{
    MZRShopArticleCollectionViewController::viewDidLoad();

    auto* bar = new MZRMorvinNextSearchBar;
    bar->setDelegate(this);
    bar->setPlaceholder(localizedString(QStringLiteral("morvin_next_search_placeholder")));
    if (auto* field = qobject_cast<platform::ui::SearchBar*>(findTextFieldInView(bar)))
        field->setSearchFieldBackgroundColor(gvk_colorWithName(QStringLiteral("CSf7")));
    m_searchBar = bar;
    navigationItem()->setTitleView(bar);

    QPointer<MZRMorvinNextSearchViewController> self(this);
    auto* closeItem = new BarButtonItem(BarButtonItem::SystemItem::Stop, [self] {
        if (self)
            self->close();
    });
    platform::ui::Image scanImage = platform::ui::Image::imageNamed(QStringLiteral("sp_zq_scan_white"));
    // Falls back to the tab's scanner picture when the first image cannot be found, so the button
    // still has an icon.
    if (scanImage.isNull())
        scanImage = platform::ui::Image::imageNamed(QStringLiteral("tab_scanner"));
    auto* scanItem = new BarButtonItem(scanImage, BarButtonItem::Style::Plain, [self] {
        if (self)
            self->scan();
    });
    navigationItem()->setRightBarButtonItems({closeItem, scanItem});

    auto* hint = new MZRAutoLayoutLabel;
    hint->setText(localizedString(QStringLiteral("morvin_next_search_hint")));
    hint->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    hint->setNumberOfLines(0);
    setFontClass(*hint, QStringLiteral("FLa"));
    hint->setAutoresizingMask(View::FlexibleWidth);
    // Margin on both sides: a view 320 wide leaves 320 - 2 * 20 = 280 for the hint. The clamp
    // keeps the width from going negative in a view narrower than 40.
    const double width = std::max(0.0, view()->bounds().width() - 2 * kHintSide);
    hint->setFrame(QRectF(kHintSide, kHintTop, width, hint->sizeThatFits(QSizeF(width, 0)).height()));
    view()->addSubview(hint);
    m_hintLabel = hint;
}

void MZRMorvinNextSearchViewController::registerCollectionViewCells()
{
    // The base registers its own cells first; the header and footer classes below are added to
    // them.
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
    CollectionView* collection = collectionView();
    collection->registerSupplementaryViewClass<MZRLabelCollectionHeaderView>(
        CollectionView::elementKindSectionHeader, MZRLabelCollectionHeaderView::defaultReuseIdentifier());
    collection->registerSupplementaryViewClass<MZRMorvinNextSearchFooterView>(
        CollectionView::elementKindSectionFooter, MZRMorvinNextSearchFooterView::defaultReuseIdentifier());
}

void MZRMorvinNextSearchViewController::viewWillAppear(bool animated)
{
    MZRShopArticleCollectionViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->navigationBar()->stopAnimations();
    QPointer<MZRMorvinNextSearchViewController> self(this);
    // The block captures a weak pointer and looks the delegate up when it runs, so a delegate
    // changed after this appearance is still the one called. It passes the field's current text,
    // which may differ from the term last searched.
    m_nextSearchDataSource->setSortimentSearchBlock([self] {
        if (!self)
            return;
        if (auto* listener = self->delegateWith<MZRMorvinNextSearchStartSortimentSearch>())
            listener->morvinNextSearchViewControllerStartSortimentSearchWithTerm(*self, self->m_searchBar->text());
    });
    // The view's width may have changed since viewDidLoad, so the hint is measured again, then
    // raised above siblings added after it.
    if (m_hintLabel) {
        const double width = std::max(0.0, view()->bounds().width() - 2 * kHintSide);
        m_hintLabel->setFrame(QRectF(kHintSide, kHintTop, width, m_hintLabel->sizeThatFits(QSizeF(width, 0)).height()));
        view()->bringSubviewToFront(m_hintLabel);
    }
    // The exchange leaves a null string behind, so the presenter's term is used for one appearance
    // only. Later ones show the last term from the user settings.
    if (!m_initialSearchTerm.isNull()) {
        m_searchBar->setText(std::exchange(m_initialSearchTerm, QString()));
    } else {
        m_searchBar->setText(MZRUserSettings().lastMorvinNextSearchTerm());
    }
}

void MZRMorvinNextSearchViewController::startSearching()
{
    // Shown before the load is started, since loadMoreFinished is what hides it again.
    mzr_showActivityIndicator(*this);
    // Hiding the hint also switches the footer from its collapsed height to one of the two real
    // ones.
    if (m_hintLabel)
        m_hintLabel->setHidden(true);
    m_nextSearchDataSource->loadMore();
}

void MZRMorvinNextSearchViewController::loadMoreFinished(const platform::Notification& notification)
{
    MZRShopArticleCollectionViewController::loadMoreFinished(notification);
    mzr_hideActivityIndicator(*this);
    const auto error = notification.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
    // A blank term is refused before any request; anything else did not reach the catalogue.
    if (error && error.domain() != QLatin1String("kMZRArticleSearchErrorDomain"))
        MZRToastView::presentLoadFailureToastForError(error);
}

// Typing does not touch the data source's term; that changes only when a search is started. The
// term is written to the settings only if the delegate answers this call.
void MZRMorvinNextSearchViewController::searchBarTextDidChange(platform::ui::SearchBar& searchBar, const QString& text)
{
    (void)text;
    if (auto* listener = delegateWith<MZRMorvinNextSearchDidSearchForTerm>()) {
        listener->morvinNextSearchViewControllerDidSearchForTerm(*this, searchBar.text());
        MZRUserSettings().setLastMorvinNextSearchTerm(searchBar.text());
    }
}

void MZRMorvinNextSearchViewController::searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar)
{
    // The term must be in the data source before startSearching, which takes none and simply loads
    // more.
    m_nextSearchDataSource->setSearchTerm(searchBar.text());
    searchBar.resignFirstResponder();
    startSearching();
}

void MZRMorvinNextSearchViewController::scan()
{
    if (auto* listener = delegateWith<MZRMorvinNextSearchDidStartScanner>())
        listener->didStartScannerInMorvinNextSearchViewController(*this);
}

void MZRMorvinNextSearchViewController::close()
{
    // What was presented is the navigation controller around this screen, so that is what gets
    // dismissed. The screen itself is the fallback when it has none.
    ViewController* presented = navigationController();
    if (!presented)
        presented = this;
    // Nothing to do when it is not presented, or when a dismissal is already running: a second tap
    // on the button must not report the close twice.
    if (!presented->presentingViewController() || presented->isBeingDismissed())
        return;
    // Kept through the dismissal, so the delegate hears of a screen that still exists.
    presented->setKeptAfterDismissal(true);
    QPointer<MZRMorvinNextSearchViewController> self(this);
    QPointer<ViewController> keeper(presented);
    // The listener runs first, and it may destroy either object, hence the two weak pointers.
    // Having asked for the controller to be kept, this code must release it; deleteLater puts that
    // off until control is back in the event loop.
    presented->dismissViewController([self, keeper] {
        if (self) {
            if (auto* listener = self->delegateWith<MZRMorvinNextSearchDidClose>())
                listener->didCloseMorvinNextSearchViewController(*self);
        }
        if (keeper)
            keeper->deleteLater();
    });
}

std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
MZRMorvinNextSearchViewController::animationControllerForPresentedController(ViewController& presented,
                                                                             ViewController& presenting,
                                                                             ViewController& source)
{
    (void)presented;
    (void)presenting;
    (void)source;
    return transitionAnimator();
}

std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
MZRMorvinNextSearchViewController::animationControllerForDismissedController(ViewController& dismissed)
{
    (void)dismissed;
    // The same animator as for presenting, because it holds the source view and the snapshot that
    // the way back needs.
    return transitionAnimator();
}

void MZRMorvinNextSearchViewController::didSelectItemAtIndexPath(CollectionView& collectionView,
                                                                 const platform::ui::IndexPath& indexPath)
{
    (void)collectionView;
    auto* listener = delegateWith<MZRMorvinNextSearchDidSelectArticle>();
    if (!listener)
        return;
    // A value of another type converts to a null pointer, so an item that is not an article is
    // ignored.
    const auto article = m_nextSearchDataSource->objectForIndexPath(indexPath).value<std::shared_ptr<MZRShopArticle>>();
    if (article)
        listener->morvinNextSearchViewControllerDidSelectArticle(*this, article);
}

std::optional<QSizeF> MZRMorvinNextSearchViewController::referenceSizeForHeaderInSection(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    (void)layout;
    (void)section;
    return QSizeF(collectionView.bounds().width(), kHeaderHeight);
}

std::optional<QSizeF> MZRMorvinNextSearchViewController::referenceSizeForFooterInSection(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    (void)layout;
    (void)section;
    double height = kFooterHeightBeforeSearch;
    // Three cases: hint still visible gives 0.01; a finished search without hits gives 200; hits,
    // or an empty list caused by a failure, give 90. A hint that no longer exists counts as
    // hidden.
    if (!m_hintLabel || m_hintLabel->isHidden())
        height = m_nextSearchDataSource->displayData().isEmpty() && !m_nextSearchDataSource->isEmptyForAFailure()
                     ? kFooterHeightWithoutResults
                     : kFooterHeightWithResults;
    return QSizeF(collectionView.bounds().width(), height);
}
