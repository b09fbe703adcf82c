/*
 * Loads the article of one detail page and runs the flows started from its buttons. The page is
 * held weakly and reached through a protocol cast, so it may disappear at any time. Without a list
 * the full record is requested at once; with one the helper waits for the list's load-more
 * notification and takes the article at the page's index. Two flags and a generation number decide
 * whether a request is needed and whether its answer still counts. A failed load hides the content
 * and shows a floating alert, whose retry leads back to reloadArticle(). Answers that come later
 * check that helper and page still exist.
 */
#include "MZRArticleDetailViewControllerHelper.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAccountSettingsCrossLinkViewController.h"
#include "MZRActionSheetController.h"
#include "MZRAlertController.h"
#include "MZRAppearance.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRArticleListManagement.h"
#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRToastView.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"
#include "MZRViewActivityIndicator.h"
#include "MZRArchivedUserSettings.h"
#include "MZRArticleImagesViewController.h"
#include "MZRArticleList.h"
#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRLinkedArticlesViewController.h"
#include "MZRNotImplemented.h"
#include "MZRReadingSampleViewController.h"
#include "MZRReviewComposeViewController.h"
#include "MZRShopArticle.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/LocalizedStrings.h"
#include "net/URLError.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"

#include <utility>

MZRArticleDetailViewControllerHelper::MZRArticleDetailViewControllerHelper(
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource, platform::ui::ViewController* page)
    : m_dataSource(dataSource)
    , m_page(page)
{
    // The page has to be a view controller that also implements the protocol, or null. Where
    // asserts are compiled out, a page without the protocol makes detailViewController() return
    // null, and the loading code then finds no article.
    Q_ASSERT(!page || dynamic_cast<MZRArticleDetailViewControllerProtocol*>(page));
    if (dataSource) {
        observeDataSource();
    } else {
        // Without a list no notification will bring an article, so the page must already have one
        // here; otherwise this call returns without a request.
        loadFullMetaDataAndUpdateView();
    }
}

MZRArticleDetailViewControllerHelper::~MZRArticleDetailViewControllerHelper()
{
    // A picker can outlive this object and must not report a choice to it afterwards.
    if (m_storePicker)
        m_storePicker->setDelegate(nullptr);
    if (m_formatPicker)
        m_formatPicker->setDelegate(nullptr);
    // The observer block captures this directly, without a weak pointer, so it has to be removed
    // before the object is gone.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRArticleDetailViewControllerHelper::observeDataSource()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // The old observation is removed first, so a change of list leaves no second one behind. If
    // the list no longer exists, the removal is all that happens.
    center.removeObserver(this, MZRLoadMoreFinishedNotification);
    if (const auto source = m_dataSource.lock()) {
        // Passing the list as the sender keeps the notifications of other lists, such as those
        // behind other pages, away from this helper.
        center.addObserver(
            this, MZRLoadMoreFinishedNotification,
            [this](const platform::Notification& notification) { loadMoreFinished(notification); }, source.get());
    }
}

void MZRArticleDetailViewControllerHelper::setDataSource(
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource)
{
    // Setting the list that is already held does nothing. Setting null in place of a living list
    // ends the observation, since observeDataSource() then finds nothing to observe.
    if (m_dataSource.lock() == dataSource && (dataSource || m_dataSource.expired())) {
        return;
    }
    m_dataSource = dataSource;
    observeDataSource();
}

// Null once the page is gone, so callers check the result each time instead of keeping it.
MZRArticleDetailViewControllerProtocol* MZRArticleDetailViewControllerHelper::detailViewController() const
{
    return dynamic_cast<MZRArticleDetailViewControllerProtocol*>(m_page.data());
}

// The helper holds no copy of the article. It asks the page on each call, so after the page's
// article changes, the next request or button flow works with the new one.
std::shared_ptr<MZRShopArticle> MZRArticleDetailViewControllerHelper::article() const
{
    const auto* page = detailViewController();
    return page ? page->article() : nullptr;
}

// With an article, its full record is asked for again; without one, the list is asked for more and
// loadMoreFinished() carries on from there. A record already marked complete is not loaded again,
// so a caller that wants a fresh one has to clear m_hasFullMetaData first.
void MZRArticleDetailViewControllerHelper::reloadArticle()
{
    hideLoadFailureFloatingAlert();
    if (m_page) {
        mzr_showActivityIndicator(*m_page);
    }
    if (article()) {
        loadFullMetaDataAndUpdateView();
    } else if (const auto source = m_dataSource.lock()) {
        source->loadMore();
    }
}

void MZRArticleDetailViewControllerHelper::loadFullMetaDataAndUpdateView()
{
    // Nothing to load, but reloadArticle() may have just put up the indicator, so it is taken down
    // before returning.
    if (m_hasFullMetaData) {
        if (m_page) {
            mzr_hideActivityIndicator(*m_page);
        }
        return;
    }
    const auto shopArticle = article();
    // One request at a time: a second call while an answer is due returns here and leaves the
    // first to finish.
    if (!shopArticle || m_isLoadingFullMetaData) {
        return;
    }
    if (m_page) {
        mzr_showActivityIndicator(*m_page);
    }
    m_isLoadingFullMetaData = true;
    // Numbers this request so that its answer can be told from that of a later one.
    const quint64 generation = ++m_loadGeneration;
    QPointer<MZRArticleDetailViewControllerHelper> self(this);
    MZRBackendService::updateArticleWithFullMetaData(
        shopArticle, [self, generation](const std::shared_ptr<MZRShopArticle>& loaded, const platform::Error& error, bool found) {
            // A request sent as number 3 is dropped if articleDidChange() has moved the count to
            // 4. The check stands before the flags and the indicator are touched, as those belong
            // to the newer article by then.
            if (!self || generation != self->m_loadGeneration) {
                return;
            }
            self->m_isLoadingFullMetaData = false;
            if (self->m_page) {
                mzr_hideActivityIndicator(*self->m_page);
            }
            // No record and no error means that the backend answered and does not know the
            // article. That gets its own alert, because a retry would not help.
            if (!found && !error) {
                self->showArticleDoesNotExistError();
            } else if (error) {
                MZR_LOG_ERROR(QStringLiteral("error while updating article with full meta data %1").arg(error.localizedDescription()));
                self->showLoadFailureFloatingAlert(error);
            } else if (auto* page = self->detailViewController()) {
                self->hideLoadFailureFloatingAlert();
                page->setArticle(loaded);
                // Set before the page is told, so that a call to saveArticleToHistory() from there
                // finds the record marked complete.
                self->m_hasFullMetaData = true;
                page->successfullyLoadedFullMetaData();
            }
            // The calls above run code of the page, which may end in this object being deleted, so
            // the pointer is asked once more. The signal follows success, failure and a missing
            // article alike, but not a dropped answer.
            if (self) {
                Q_EMIT self->loadEnded();
            }
        });
}

void MZRArticleDetailViewControllerHelper::articleDidChange()
{
    // A pager page reused for another position, one still waiting for its article
    // included, must not take the late record of the article it showed before.
    ++m_loadGeneration;
    // The request under way is not stopped. Clearing the flag lets the next article's load start
    // beside it, and the raised number discards the late answer.
    m_isLoadingFullMetaData = false;
    m_hasFullMetaData = false;
    // A waiting alert was about the article shown before and must not appear over the next one.
    m_articleMissingAlertWaits = false;
}

void MZRArticleDetailViewControllerHelper::loadMoreFinished(const platform::Notification& notification)
{
    auto* page = detailViewController();
    const auto source = m_dataSource.lock();
    if (!page || !source) {
        return;
    }
    const qsizetype index = page->pageIndex();
    const QVariantList& data = source->displayData();
    // With 20 entries loaded, a page at index 20 waits just past the end. If the list grows to 40,
    // its article is entry 20; if it stays at 20, the page goes to the other branch.
    if (index >= 0 && index < data.size()) {
        if (m_hasFullMetaData) {
            mzr_hideActivityIndicator(*m_page);
        } else {
            // A page waiting past the loaded end gets its article; one with an article
            // keeps it (a format the user chose is not the list's).
            if (!page->article())
                page->setArticle(data.at(index).value<std::shared_ptr<MZRShopArticle>>());
            // The entry from the list is not taken as the full record, so that is requested next.
            loadFullMetaDataAndUpdateView();
        }
    } else {
        MZR_LOG_ERROR(QStringLiteral("Could not find article with index %1 in dataSource").arg(index));
        // The list's page failed, or brought nothing for this place: the page waiting for
        // its article says so (no load follows by itself), and the alert's retry asks the
        // list again.
        platform::Error error = notification.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
        // A page that has an article keeps its content and only the log gets a line. For a waiting
        // page an error is made up when the notification carries none, as the alert is chosen by
        // the error.
        if (!page->article()) {
            if (!error)
                error = platform::net::makeURLError(platform::net::URLErrorCannotParseResponse, QUrl(),
                                                    QStringLiteral("the list brought no article for this place"));
            mzr_hideActivityIndicator(*m_page);
            showLoadFailureFloatingAlert(error);
        }
    }
}

void MZRArticleDetailViewControllerHelper::showLoadFailureFloatingAlert(const platform::Error& error)
{
    QPointer<MZRArticleDetailViewControllerHelper> self(this);
    const GVKFloatingAlert alert =
        mzr_floatingAlertForLoadError(error, [self](const GVKFloatingAlertAction::Completion& done) {
            if (self) {
                self->reloadArticle();
            }
            // The alert's completion runs even when the helper is gone, so the alert does not wait
            // for an answer that cannot come. It may also be empty.
            if (done) {
                done();
            }
        });
    auto* page = detailViewController();
    if (!page) {
        return;
    }
    if (auto* alerts = page->floatingAlertsViewController()) {
        // One notice of the last failure: one of the other kind gives way to it.
        for (const GVKFloatingAlert& kind : {mzr_offlineFloatingAlertWithRetryActionBlock({}),
                                             mzr_loadErrorFloatingAlertWithRetryActionBlock({})}) {
            // The two alerts in the loop are built only for their identifiers, hence the empty
            // retry blocks. If the offline notice is up and a load error follows, the offline one
            // is removed; a notice of the same kind is left to the push below.
            if (kind.identifier() != alert.identifier())
                alerts->removeFloatingAlertWithIdentifier(kind.identifier());
        }
        alerts->pushFloatingAlert(alert);
    }
    // The content is hidden even if the page has no place for floating alerts.
    page->hideContent(true);
    m_showsLoadFailure = true;
}

void MZRArticleDetailViewControllerHelper::hideLoadFailureFloatingAlert()
{
    // Cleared before the page is looked up, so the state is right even when there is no page left
    // to update.
    m_showsLoadFailure = false;
    auto* page = detailViewController();
    if (!page) {
        return;
    }
    for (platform::ui::ViewController* child : m_page->childViewControllers()) {
        // Children whose view is not loaded yet are passed over, so that bringing the content back
        // does not call for their views early.
        if (child->isViewLoaded()) {
            child->view()->setHidden(false);
        }
    }
    page->hideContent(false);
    if (auto* alerts = page->floatingAlertsViewController()) {
        // Clears the page's whole set of floating alerts, not just the two kinds that a failed
        // load puts up.
        alerts->removeAllFloatingAlerts();
    }
}

void MZRArticleDetailViewControllerHelper::showArticleDoesNotExistErrorIfWaiting()
{
    // The flag is cleared before the alert is tried, because showArticleDoesNotExistError() sets
    // it again if the page is still not on screen. Clearing it afterwards would lose that.
    if (std::exchange(m_articleMissingAlertWaits, false))
        showArticleDoesNotExistError();
}

void MZRArticleDetailViewControllerHelper::showArticleDoesNotExistError()
{
    if (!m_page) {
        return;
    }
    // A page can finish loading while it is off screen. The alert is then only noted, and
    // showArticleDoesNotExistErrorIfWaiting() brings it up later unless the article has changed by
    // then.
    if (!m_page->isAppearing()) {
        m_articleMissingAlertWaits = true;
        return;
    }
    auto alert = MZRAlertController::controllerWithTitle(
        platform::localizedString(QStringLiteral("webshop_detail_article_does_not_exist_title")), QString());
    // The action needs just the page, so it holds a weak pointer to that and does not depend on
    // this helper. Confirming leaves the page, as there is nothing to show on it.
    QPointer<platform::ui::ViewController> page = m_page;
    alert->addActionWithTitleWithSyle(
        [page](const QString&) {
            if (page && page->navigationController()) {
                page->navigationController()->popViewController(true);
            }
        },
        platform::localizedString(QStringLiteral("generic_button_title_ok")), 0);
    alert->showOnViewController(m_page);
}

void MZRArticleDetailViewControllerHelper::saveArticleToHistory()
{
    const auto shopArticle = article();
    // An article known only from its list entry is not recorded; the history takes it once the
    // full record has arrived.
    if (!m_hasFullMetaData || !shopArticle) {
        return;
    }
    MZRArticleList::defaultArticleHistory().addArticle(shopArticle);
}

void MZRArticleDetailViewControllerHelper::postNotImplemented(const QString& title)
{
    platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                       {{QStringLiteral("title"), title}});
}

// Presents from the navigation controller, not from the page, and returns true only if the viewer
// came up. Without a page, a navigation controller or an article nothing is created.
bool MZRArticleDetailViewControllerHelper::showFullscreenImagesWithMinimumSize(const QSizeF& size)
{
    const auto shopArticle = article();
    if (!m_page || !m_page->navigationController() || !shopArticle)
        return false;
    auto* viewer = new MZRArticleImagesViewController(shopArticle->articleImageURLs(), size);
    auto* navigation = new platform::ui::NavigationController(viewer);
    navigation->navigationBar()->setTranslucent(false);
    platform::ui::NavigationController* presenter = m_page->navigationController();
    presenter->presentViewController(navigation);
    // Refused while another screen is presented: the viewer is ours to free.
    if (navigation->presentingViewController() != presenter) {
        delete navigation;
        return false;
    }
    return true;
}

bool MZRArticleDetailViewControllerHelper::showReadingSample()
{
    // The navigation controller presents when there is one, otherwise the page itself. Without a
    // page the result is false and nothing is tried.
    return m_page
        && MZRReadingSampleViewController::showModalReadingSampleForArticle(
            article(), m_page->navigationController() ? *m_page->navigationController() : *m_page);
}

bool MZRArticleDetailViewControllerHelper::showFormatSelector()
{
    if (!m_page)
        return false;
    auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(article());
    // The delegate is set before the picker is presented, so a choice made there finds its
    // receiver.
    picker->setDelegate(this);
    if (!picker->presentModalOnViewController(*m_page)) {
        delete picker;
        return false;
    }
    // Kept only after a successful presentation, for the destructor to detach; a refused picker
    // has been deleted by now.
    m_formatPicker = picker;
    return true;
}

void MZRArticleDetailViewControllerHelper::linkedArticlesViewControllerDidSelectArticle(
    MZRLinkedArticlesViewController&, const std::shared_ptr<MZRShopArticle>& chosen)
{
    auto* page = detailViewController();
    if (!chosen || !page)
        return;
    // The order counts: the loader asks the page for its article, so the chosen format has to be
    // there first. The flag still speaks for the previous format and would make the loader return
    // early.
    page->setArticle(chosen);
    m_hasFullMetaData = false;
    loadFullMetaDataAndUpdateView();
}

void MZRArticleDetailViewControllerHelper::linkedArticlesViewControllerdidCancel(MZRLinkedArticlesViewController&)
{
    // The picker's rows may have put formats on the lists.
    if (auto* page = detailViewController())
        page->updateWishlistAndShopingCartButtonIfNeeded();
}

void MZRArticleDetailViewControllerHelper::storeAvailabilityActionButtonPressed()
{
    if (!m_page)
        return;
    // The pointer is kept so that the destructor can take the delegate away; the choice itself
    // arrives in didSelectStore().
    m_storePicker = MZRStoreSelectionTableViewController::presentForArticle(*m_page, article(), this);
}

void MZRArticleDetailViewControllerHelper::didSelectStore(MZRStoreSelectionTableViewController&,
                                                          const std::shared_ptr<MZRStoreInfo>& store)
{
    // Stored before the page is told, so a page that reads the settings in response finds the new
    // store. The choice is kept even if the page is gone.
    MZRArchivedUserSettings().setSelectedTemporaryStore(store);
    if (MZRArticleDetailViewControllerProtocol* page = detailViewController())
        page->selectedStoreChanged(store);
}

namespace {

// Drops both the result and the error: the page's completion runs after a failure as after a
// success, so it has to read the current state for itself. An empty completion is allowed.
MZRArticleListManagementCompletion pageCompletion(std::function<void()> completion)
{
    return [completion = std::move(completion)](bool, const platform::Error&) {
        if (completion)
            completion();
    };
}

} // namespace

void MZRArticleDetailViewControllerHelper::addToWishlistFromButton(platform::ui::Button* button,
                                                                   std::function<void()> completion)
{
    if (!m_page)
        return;
    // A button found disabled after this call is taken as the sign that the flow is still under
    // way. Only then is the tinted spinner put on it, so a flow that ended at once leaves none
    // behind.
    mzr_addArticleToWishlistFromButton(*m_page, article(), button, pageCompletion(std::move(completion)));
    // The wish list's spinner takes the app's tint; the flow's own is the default.
    if (button && !button->isEnabled())
        mzr_showActivityIndicatorWithColor(*button, MZRAppearance::sharedInstance().globalTintColor());
}

void MZRArticleDetailViewControllerHelper::addToShoppingCartFromButton(platform::ui::Button* button,
                                                                       std::function<void()> completion)
{
    if (!m_page)
        return;
    mzr_addArticleToShoppingCartFromButton(*m_page, article(), button, pageCompletion(std::move(completion)));
}

// Goes through sign-in, then a lookup of the user's reviewer entry, then either the form or the
// offer to create a profile. The user can move on during both waits, so each answer checks again
// what is still there.
void MZRArticleDetailViewControllerHelper::writeReview()
{
    QPointer<MZRArticleDetailViewControllerHelper> self(this);
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().performAuthenticatedBlock([self](bool authenticated) {
        if (!self || !authenticated)
            return;
        auto* page = self->detailViewController();
        QPointer<platform::ui::Button> button = page ? page->writeReviewButton() : nullptr;
        if (button) {
            mzr_showActivityIndicatorWithColor(*button, button->tintColor());
            // Disabled for the length of the lookup, so a second tap cannot start another one.
            button->setEnabled(false);
        }
        const auto profile = MZRBackendService::userProfile();
        // The article is captured together with the request, so that the answer can be compared
        // with what the page shows by then. Without a signed-in profile the user id is an empty
        // string.
        MZRBackendService::reviewerWithUserId(
            profile ? profile->userId() : QString(),
            [self, button, asked = self->article()](const std::shared_ptr<MZRReviewer>& reviewer,
                                                    const MZRBackendService::Articles&, const platform::Error& error) {
                // The button is restored before the checks below, which may return early.
                // Otherwise a page that has changed its article meanwhile would keep a spinning,
                // disabled button.
                if (button) {
                    mzr_hideActivityIndicator(*button);
                    button->setEnabled(true);
                }
                // A page the user has left, or that shows another article now, opens
                // nothing over what the user sees.
                if (!self || !self->m_page || !self->m_page->isAppearing() || self->article() != asked)
                    return;
                // The order of cases matters: a missing reviewer means that there is no profile
                // only when the device is online and the lookup gave no error. Just that last case
                // leads to the offer to create one.
                if (reviewer) {
                    self->showReviewForm();
                } else if (!MZRBackendService::isInternetAvailable()) {
                    MZRToastView::presentGenericOfflineToast();
                } else if (error) {
                    // A failed lookup says nothing about the profile: asking to create
                    // one would send a reviewer to make a second.
                    MZR_LOG_ERROR(QStringLiteral("reviewer lookup failed: %1").arg(error.localizedDescription()));
                    MZRToastView::presentAlertToastWithTitle(
                        platform::localizedString(QStringLiteral("webshop_detail_write_review_error_text")));
                } else {
                    self->jumpToReviewerProfile();
                }
            });
    });
}

bool MZRArticleDetailViewControllerHelper::showReviewForm()
{
    if (!m_page)
        return false;
    QPointer<MZRArticleDetailViewControllerHelper> self(this);
    // The result tells whether the form came up, not whether a review was sent; that is reported
    // later through the block.
    return MZRReviewComposeViewController::showForArticle(article(), *m_page, [self](bool cancelled) {
        // A sent review shows on the page only from a fresh record.
        if (cancelled || !self)
            return;
        // Without this reloadArticle() would stop at the record already marked complete, and the
        // new review would not show.
        self->m_hasFullMetaData = false;
        self->reloadArticle();
    }) != nullptr;
}

// Asks before leaving the page: cancelling changes nothing, confirming opens the reviewer profile
// on the same navigation stack.
void MZRArticleDetailViewControllerHelper::jumpToReviewerProfile()
{
    if (!m_page)
        return;
    auto alert = MZRAlertController::controllerWithTitle(
        platform::localizedString(QStringLiteral("webshop_detail_write_review_profile_alert_title")),
        platform::localizedString(QStringLiteral("webshop_detail_write_review_profile_alert_message")));
    alert->addCancelAction();
    QPointer<platform::ui::ViewController> page = m_page;
    alert->addActionWithTitleWithSyle(
        [page](const QString&) {
            // Checked when the button is tapped, as the page may have been closed or taken off its
            // navigation controller while the alert was up.
            if (!page || !page->navigationController())
                return;
            auto* profile = MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(
                kMZRAccountSettingsCrossLinkReviewerProfile);
            profile->setSupportedAuthenticationOptions(1);
            page->navigationController()->pushViewController(profile, true);
        },
        platform::localizedString(QStringLiteral("generic_button_title_ok")), 0);
    alert->showOnViewController(m_page);
}

// Derived from the shop type of the current article; with no article the type for none is looked
// up instead.
quint64 MZRArticleDetailViewControllerHelper::expertSearchTypeForCurrentArticle() const
{
    const auto shopArticle = article();
    return MZRAuthorArticlesDisplayViewController::searchTypeForShopType(shopArticle ? shopArticle->shopType()
                                                                                     : MZRShopTypeNone);
}

void MZRArticleDetailViewControllerHelper::searchForAuthorsFromButton(platform::ui::Button* button)
{
    const auto shopArticle = article();
    if (!m_page || !shopArticle)
        return;
    const QStringList names = shopArticle->autorInterpret();
    // A single name needs no choice and is searched for directly. With three names the sheet
    // offers three entries and a cancel action.
    if (names.size() == 1) {
        searchForAuthor(names.first());
        return;
    }
    auto sheet = MZRActionSheetController::controllerWithTitle(
        platform::localizedString(QStringLiteral("author_search_action_sheet_title")), QString());
    QPointer<MZRArticleDetailViewControllerHelper> self(this);
    for (const QString& name : names) {
        // Each entry holds its own copy of the name, since the list is gone by the time one is
        // tapped.
        sheet->addActionWithTitleWithSyle(
            [self, name](const QString&) {
                if (self)
                    self->searchForAuthor(name);
            },
            name, 0);
    }
    sheet->addCancelAction();
    // The button is handed over as the view from which the sheet opens as a popover.
    sheet->showOnViewControllerAsPopoverFromView(m_page, button);
}

void MZRArticleDetailViewControllerHelper::searchForAuthor(const QString& name)
{
    if (!m_page || !m_page->navigationController())
        return;
    // The search type is taken now, not when the sheet was opened, so it follows the article the
    // page shows at the time of the tap.
    platform::ui::ViewController* screen =
        MZRAuthorArticlesDisplayViewController::authorArticlesScreen(name, expertSearchTypeForCurrentArticle(), m_page);
    screen->setTitle(name);
    m_page->navigationController()->pushViewController(screen, true);
}

void MZRArticleDetailViewControllerHelper::openNextGraph()
{
    const auto& show = MZRArticleFeatureHooks::shared().showGraphForArticle;
    // The screen comes from a hook that may not be set, in which case nothing happens. The hook
    // receives the page's present article, which can be null while the page waits for one.
    if (m_page && show)
        show(article(), *m_page);
}
