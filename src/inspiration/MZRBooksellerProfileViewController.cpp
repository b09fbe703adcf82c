/*
 * Shows a bookseller's profile, opened either with a reviewer object or with an id alone. With a
 * reviewer, the list can load its reviews right away. With an id, viewWillAppear starts
 * fetchReviewer, and its answer leads to didReceiveReviewer, to an alert that leaves the screen,
 * or to a retry offer. The list's loads and the reviewer's fetch end independently but share the
 * spinner and the floating alerts, so collectionDataLoaded uses m_didFetchReviewer and
 * m_reviewerFetchError to put back what the fetch still needs. On the tablet a wrapper screen is
 * pushed around the profile, and barOwner finds the one whose navigation bar counts.
 */
#include "MZRBooksellerProfileViewController.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAlertController.h"
#include "MZRAppURLTargets.h"
#include "MZRBackendService.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBooksellerReviewViewController.h"
#include "MZRBooksellerHooks.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRBooksellerProfileViewController_iPad.h"
#include "MZRFavorite.h"
#include "MZRJSONMapping.h"
#include "MZRReviewer.h"
#include "MZRServiceURL.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "net/URLError.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TransitionCoordinator.h"

using platform::ui::NavigationController;
using platform::ui::ViewController;

namespace {

QString profileTitle() { return platform::localizedString(QStringLiteral("bookseller_profile_title")); }

// The screen pushed above the profile shows the bookseller's name as its back button.
void setBackTitle(ViewController& screen, const QString& name)
{
    screen.navigationItem()->setBackBarButtonItem(new platform::ui::BarButtonItem(name, {}, &screen));
}

// The modal search lives in the search feature, above this layer: asked by class name.
bool isModalSearch(const NavigationController& navigationController)
{
    // Compares the class name as text, so renaming that class would make this false without a
    // compile error.
    return navigationController.inherits("MZRModalSearchNavigationController_iPad");
}

// The profile for the device: the phone's screen, or the tablet's wrapper around it.
ViewController* makeProfileScreen(const std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource>& dataSource,
                                  const NavigationController& navigationController,
                                  MZRBooksellerProfileViewController** profile)
{
    // Two results: the screen to push is returned, and the profile itself goes out through the
    // pointer. On the phone they are the same object; on the tablet the profile sits inside the
    // pushed wrapper.
    ViewController* pushed = nullptr;
    if (MZRUtils::isDeviceiPad()) {
        auto* wrapper = new MZRBooksellerProfileViewController_iPad(dataSource);
        wrapper->setShowSearchBarButtonItems(isModalSearch(navigationController));
        *profile = wrapper->booksellerProfileController();
        pushed = wrapper;
    } else {
        *profile = new MZRBooksellerProfileViewController(dataSource);
        pushed = *profile;
    }
    pushed->setTitle(profileTitle());
    return pushed;
}

bool isNotFound(const platform::Error& error)
{
    // Asked only when no reviewer came, so an answer without an error also means there is no such
    // bookseller. An error that carries no HTTP status reads as 0, not 404, and so leads to the
    // retry.
    return !error || error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404;
}

} // namespace

MZRBooksellerProfileViewController::MZRBooksellerProfileViewController(
    std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> dataSource, QObject* parent)
    : MZRShopArticleDisplayViewController(kShopType, parent), m_reviewsDataSource(std::move(dataSource))
{
    // Starts with the grid's cell; viewWillAppear then applies the look saved in the user
    // settings. The data source must not be null, as it is used here without a check.
    m_reviewsDataSource->setCellReuseIdentifier(
        MZRBooksellerProfileReviewsCollectionViewController::profileCellClassForLayoutMode(0).reuseIdentifier);
    setDataSource(m_reviewsDataSource);
    setShouldScrollToArticle(true);
    m_reviewsDataSource->setDelegate(this);
    setTitle(profileTitle());
}

MZRBooksellerProfileViewController::~MZRBooksellerProfileViewController()
{
    // The data source is shared and may have been given another delegate since; that one is left
    // in place.
    if (m_reviewsDataSource->delegate() == this)
        m_reviewsDataSource->setDelegate(nullptr);
}

void MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(const std::shared_ptr<MZRReviewer>& reviewer,
                                                                            NavigationController& navigationController)
{
    if (!reviewer)
        return;
    MZRBooksellerProfileViewController* profile = nullptr;
    ViewController* pushed = makeProfileScreen(std::make_shared<MZRBooksellerProfileReviewsCollectionViewDataSource>(reviewer),
                                               navigationController, &profile);
    // The name is known here, so the back title can be set before the push. A profile opened by id
    // gets it in didReceiveReviewer.
    setBackTitle(*pushed, reviewer->name());
    navigationController.pushViewController(pushed, true);
}

void MZRBooksellerProfileViewController::showBooksellerProfileForBooksellerWithId(const QString& booksellerId,
                                                                                  NavigationController& navigationController)
{
    // The id becomes a path segment of the request: only a plain number is asked for.
    if (!mzr_isDecimalIdentifier(booksellerId))
        return;
    MZRBooksellerProfileViewController* profile = nullptr;
    ViewController* pushed = makeProfileScreen(std::make_shared<MZRBooksellerProfileReviewsCollectionViewDataSource>(nullptr),
                                               navigationController, &profile);
    // Set before the push, because viewWillAppear reads the id to decide whether to fetch the
    // reviewer.
    profile->setBooksellerId(booksellerId);
    navigationController.pushViewController(pushed, true);
}

void MZRBooksellerProfileViewController::installHooks()
{
    // Both hooks let other code open a profile without including this class; they lead to the two
    // static methods above.
    MZRAppURLTargets::shared().showBookseller = [](const QString& booksellerId, NavigationController& navigationController) {
        showBooksellerProfileForBooksellerWithId(booksellerId, navigationController);
    };
    MZRBooksellerHooks::shared().showBooksellerProfile = [](const std::shared_ptr<MZRReviewer>& bookseller,
                                                            ViewController& screen) {
        NavigationController* navigation = screen.navigationController();
        // A screen that is not inside a navigation controller may be one itself, and then the
        // profile is pushed onto it. If neither holds, nothing happens.
        if (!navigation)
            navigation = qobject_cast<NavigationController*>(&screen);
        if (navigation)
            showBooksellerProfileForBookseller(bookseller, *navigation);
    };
}

MZRShopArticleCollectionViewController* MZRBooksellerProfileViewController::makeArticleCollectionViewController()
{
    // Kept in a member of its own type as well, since the return type is the more general list.
    m_reviewsCollectionViewController = new MZRBooksellerProfileReviewsCollectionViewController(m_reviewsDataSource, kShopType);
    m_reviewsCollectionViewController->setProfileReviewsCollectionViewControllerDelegate(this);
    return m_reviewsCollectionViewController;
}

MZRBooksellerProfileReviewsCollectionViewController* MZRBooksellerProfileViewController::reviewsCollectionViewController()
{
    // Called for its effect: the list has to be made before m_reviewsCollectionViewController can
    // be returned.
    articleCollectionViewController();
    return m_reviewsCollectionViewController;
}

// Serves both the toggle and viewWillAppear: 1 is the list, 0 the grid. The mode is also saved, so
// the next profile opens with the same look.
void MZRBooksellerProfileViewController::setLayoutMode(quint64 mode)
{
    m_layoutMode = mode;
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setLayoutMode(mode);
    // Asking for the collection view is left out while the list's view is not loaded; the mode set
    // above is kept either way.
    if (list->isViewLoaded())
        list->collectionView()->layoutIfNeeded();
    MZRUserSettings().setBoksellerReviewsLayoutMode(mode);
}

std::shared_ptr<MZRFavorite> MZRBooksellerProfileViewController::favoriteItem() const
{
    // Null until the reviewer is known, which is why updateFavoriteItem keeps the button disabled
    // until then.
    const auto& reviewer = m_reviewsDataSource->reviewer();
    if (!reviewer)
        return nullptr;
    return MZRFavorite::favoriteWithType(0, reviewer->name(), 0,
                                         QString::number(mzr_number::integerValue(reviewer->reviewerId())));
}

quint32 MZRBooksellerProfileViewController::mzr_navigationBarItems() const
{
    return MZRNavigationRightBarItemFavorite | MZRNavigationRightBarItemShoppingCart;
}

void MZRBooksellerProfileViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setExclusiveLayoutMode(true);
    contentView()->removeScopeView();
    setHidesScopeBar(true);
    list->resetContent();
}

void MZRBooksellerProfileViewController::viewWillAppear(bool animated)
{
    MZRShopArticleDisplayViewController::viewWillAppear(animated);
    // Read again at each appearance, so a look chosen in another profile meanwhile is taken over
    // here.
    setLayoutMode(MZRUserSettings().boksellerReviewsLayoutMode());
    // A fetch still out is not started again; a failed one is.
    if (!m_reviewsDataSource->reviewer() && !m_booksellerId.isEmpty() && m_didFetchReviewer)
        fetchReviewer();
    updateFavoriteItem();
}

void MZRBooksellerProfileViewController::fetchReviewer()
{
    // Leaves before the flags change or the spinner shows, since no answer would come to put them
    // right.
    if (!mzr_isDecimalIdentifier(m_booksellerId))
        return;
    // False until the answer arrives, which keeps viewWillAppear from starting a second fetch and
    // collectionDataLoaded from hiding the spinner. The old error and its alert go too, so a retry
    // does not leave the earlier offer standing.
    m_didFetchReviewer = false;
    m_reviewerFetchError = {};
    if (GVKFloatingAlertsViewController* alerts = reviewsCollectionViewController()->floatingAlertsViewController())
        alerts->removeAllFloatingAlerts();
    mzr_showActivityIndicator(*this);
    // The screen may be closed before the answer comes, so the callback holds it only through a
    // QPointer. The order of the branches matters: a reviewer wins over an error, and only then is
    // "not found" told apart from a failure worth retrying.
    MZRBackendService::reviewerWithId(
        m_booksellerId, [self = QPointer(this)](const std::shared_ptr<MZRReviewer>& reviewer,
                                                const MZRBackendService::Articles&, const platform::Error& error) {
            if (!self)
                return;
            self->m_didFetchReviewer = true;
            if (reviewer) {
                self->didReceiveReviewer(reviewer);
            } else if (isNotFound(error)) {
                // Over a screen the user went on to, the alert and its OK (which takes the
                // profile away) would act out of sight: the next appearance asks again.
                if (self->isAppearing() && !self->presentedViewController())
                    self->showBooksellerDoesNotExistError();
                else
                    mzr_hideActivityIndicator(*self);
            } else {
                // Offline or a server failure says nothing about the bookseller: offer a retry.
                self->m_reviewerFetchError = error;
                // The error was kept just before, so that collectionDataLoaded can offer the retry
                // again after a load of the list has cleared it.
                mzr_hideActivityIndicator(*self);
                self->offerReviewerRetry();
            }
        });
}

void MZRBooksellerProfileViewController::offerReviewerRetry()
{
    GVKFloatingAlertsViewController* alerts = reviewsCollectionViewController()->floatingAlertsViewController();
    if (!alerts)
        return;
    // The alert's completion is called even if the profile is gone, so the alert is told that its
    // action has ended.
    alerts->pushFloatingAlert(
        mzr_floatingAlertForLoadError(m_reviewerFetchError, [self = QPointer(this)](const GVKFloatingAlertAction::Completion& completion) {
            if (self)
                self->fetchReviewer();
            if (completion)
                completion();
        }));
}

void MZRBooksellerProfileViewController::didReceiveReviewer(const std::shared_ptr<MZRReviewer>& reviewer)
{
    mzr_hideActivityIndicator(*this);
    // Comes before the favourite update and the load below, as both depend on the data source's
    // reviewer. Setting it also starts the paging again from page 0.
    m_reviewsDataSource->setReviewer(reviewer);
    setBackTitle(*this, reviewer->name());
    // On the tablet the wrapper is the screen that was pushed, so it needs the back title too.
    if (&barOwner() != this)
        setBackTitle(barOwner(), reviewer->name());
    updateFavoriteItem();
    mzr_updateNavigationItemStates(barOwner());
    // A load made before the reviewer was known ended at once with no items and no error; this one
    // can ask for the first page.
    reviewsCollectionViewController()->loadUnloadedData();
}

platform::ui::ViewController& MZRBooksellerProfileViewController::barOwner()
{
    // The wrapper is the profile's parent on the tablet. Without such a parent, as on the phone,
    // the profile owns its bar.
    if (auto* wrapper = qobject_cast<MZRBooksellerProfileViewController_iPad*>(parentViewController()))
        return *wrapper;
    return *this;
}

void MZRBooksellerProfileViewController::updateFavoriteItem()
{
    // Until the reviewer is known there is nothing to keep as a favourite.
    const bool known = m_reviewsDataSource->reviewer() != nullptr;
    platform::ui::BarButtonItem* item = favBarButtonItem(barOwner());
    item->setEnabled(known);
    // A button used as the item's custom view has an enabled state of its own, so it is set as
    // well. Without a custom button the cast gives null.
    if (auto* button = qobject_cast<platform::ui::Button*>(item->customView()))
        button->setEnabled(known);
}

void MZRBooksellerProfileViewController::collectionDataLoaded(MZRBooksellerProfileReviewsCollectionViewController&)
{
    // The list's end of page hides the spinner, which the reviewer's fetch still needs.
    if (m_didFetchReviewer)
        mzr_hideActivityIndicator(*this);
    else
        mzr_showActivityIndicator(*this);
    // The list's load cleared the alerts: the failed fetch's retry comes back.
    if (m_reviewerFetchError && !m_reviewsDataSource->reviewer())
        offerReviewerRetry();
    // An empty list has nothing to title or to switch, so both the title and the toggle are
    // hidden. Each view is checked because the header does not exist until the list first asks for
    // it.
    const bool empty = m_reviewsDataSource->displayData().isEmpty();
    if (platform::ui::Label* title = m_reviewsDataSource->reviewsTitleLabel())
        title->setHidden(empty);
    if (platform::ui::Button* toggle = m_reviewsDataSource->layoutToggleButton()) {
        toggle->setHidden(empty);
        // Brings the button in line with the mode, which may have come from the settings rather
        // than from a tap: 1 shows it selected, 0 not.
        toggle->setSelected(m_layoutMode == 1);
    }
    if (platform::ui::Label* count = m_reviewsDataSource->incrementLabel())
        count->setHidden(true);
}

void MZRBooksellerProfileViewController::booksellerProfileReviewsCollectionViewDataSourceShowFullReview(
    MZRBooksellerProfileReviewsCollectionViewDataSource&, const std::shared_ptr<MZRArticleReview>& review)
{
    // A null review opens nothing.
    if (review)
        MZRBooksellerReviewViewController::booksellerReviewViewControllerWithReview(review)->presentOnViewController(*this);
}

void MZRBooksellerProfileViewController::booksellerProfileReviewsCollectionViewDataSourceLayoutChanged(
    MZRBooksellerProfileReviewsCollectionViewDataSource&, quint64 layoutMode)
{
    // The data source has already flipped the button; this applies the new look to the list and
    // saves it.
    setLayoutMode(layoutMode);
}

void MZRBooksellerProfileViewController::showBooksellerDoesNotExistError()
{
    auto alert = MZRAlertController::controllerWithTitle(
        platform::localizedString(QStringLiteral("webshop_detail_bookseller_does_not_exist_title")), QString());
    alert->addActionWithTitleWithSyle(
        [self = QPointer(this)](const QString&) {
            // The pop takes away the topmost screen, hence the check in fetchReviewer that the
            // profile is in front before this alert is shown. The profile may also be gone by the
            // time OK is tapped.
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        },
        platform::localizedString(QStringLiteral("generic_button_title_ok")), 0);
    setAlertController(alert);
    alert->showOnViewController(this);
}

void MZRBooksellerProfileViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                  platform::ui::TransitionCoordinator& coordinator)
{
    MZRShopArticleDisplayViewController::viewWillTransitionToSize(size, coordinator);
    // The phone's list cell is 320 x 350 in portrait and 600 x 230 in landscape, so a layout
    // worked out before the turn no longer fits. The list is held through a QPointer, as it may go
    // before the transition runs this.
    coordinator.animateAlongsideTransition([list = QPointer(reviewsCollectionViewController())] {
        if (list)
            list->invalidateLayout();
    });
}
