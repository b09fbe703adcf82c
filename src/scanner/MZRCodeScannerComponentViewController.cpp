/*
 * Runs the barcode scanning screen: a camera area with a list of the articles found so far beside
 * or below it. A code that is read goes through startSearchWithEAN to the backend, and
 * finishLookup adds a single match to the stored list, reports the outcome and schedules the next
 * scan. The stored list is the common source: the screen reloads it on appearing, before adding a
 * find and on notifications, while a refresh rewrites it in batches and then posts one of those
 * notifications. The data source must exist before the grid is first asked for, because the grid
 * is built around it. Scanning depends on shared state, namely the count of lookups in flight, the
 * fullscreen flag and whether the screen is appearing.
 */
#include "MZRCodeScannerComponentViewController.h"

#include "MZRCodeScannerResultsCollectionViewController.h"
#include "MZRCodeScannerResultsPagingDataSource.h"
#include "MZRScanResultsContainerView.h"
#include "MZRScannerView.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRAlertController.h"
#include "MZRAnimations.h"
#include "MZRArchivedUserSettings.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBackendService.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRDateAddition.h"
#include "MZRNotImplemented.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRStringAddition.h"
#include "MZRToastView.h"
#include "MZRUsageEventReporter.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRViewActivityIndicator.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebService.h"

#include "foundation/Clock.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TransitionCoordinator.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <utility>

using platform::ui::IndexPath;

namespace {

// What the batches of one refresh have answered so far.
struct RefreshState {
    // Set to the full number of batches before the first request goes out and counted down by each
    // answer, failed ones included. The refresh is settled when it reaches zero.
    int pendingBatches = 0;
    platform::Error error; // the first batch's failure, if any
    // Articles keyed by id, collected over the batches. An asked id that is missing here at the
    // end counts as no longer offered, which is why the map may be used only when no batch failed.
    QHash<qint64, std::shared_ptr<MZRShopArticle>> answered;
};

// Merges the answers into the list as it is stored now, not as it was when the refresh began, so
// finds and deletions made meanwhile survive. For example, with 1 and 2 asked, 1 answered and 3
// scanned since, entry 1 is replaced, 2 is marked deprecated and 3 is left alone.
void applyRefresh(const RefreshState& state, const QSet<qint64>& asked)
{
    std::vector<std::shared_ptr<MZRShopArticle>> list = MZRCodeScannerComponentViewController::storedArticles();
    for (auto& entry : list) {
        const qint64 id = entry->artikelId().toLongLong();
        if (!asked.contains(id))
            continue; // found after the refresh started: nothing to say about it yet
        if (const auto fresh = state.answered.value(id))
            entry = fresh;
        else
            entry->setDeprecated(true);
    }
    // The list has to be stored before the notification goes out, because the observers react by
    // reading the stored list again.
    MZRCodeScannerComponentViewController::persistArticles(list);
    MZRArchivedUserSettings().setScanResultsLastUpdate(platform::Clock::current().now());
    platform::NotificationCenter::defaultCenter().post(MZRScanResultsRefreshedNotification);
}

} // namespace

MZRCodeScannerComponentViewController::MZRCodeScannerComponentViewController(QObject* parent)
    : MZRGenericCodeScannerViewController(parent)
{
}

MZRCodeScannerComponentViewController::~MZRCodeScannerComponentViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRScanResultsRefreshedNotification);
    // The data source is held by shared pointer and may outlive this controller, so its plain
    // pointers back are cleared here. It is null if the view was never loaded.
    if (m_resultsDataSource) {
        m_resultsDataSource->setDelegate(nullptr);
        m_resultsDataSource->setComponentViewController(nullptr);
    }
}

// Created on first use and then kept, so successive pagers share one instance whose contents are
// replaced at each opening.
const std::shared_ptr<MZRCodeScannerResultsPagingDataSource>& MZRCodeScannerComponentViewController::detailPagesDataSource()
{
    if (!m_detailPagesDataSource)
        m_detailPagesDataSource = std::make_shared<MZRCodeScannerResultsPagingDataSource>();
    return m_detailPagesDataSource;
}

// Creates the grid on first use with whatever m_resultsDataSource holds at that moment. Calling
// this before viewDidLoad has made the data source would build the grid around a null one.
MZRCodeScannerResultsCollectionViewController* MZRCodeScannerComponentViewController::resultsCollectionViewController()
{
    if (!m_resultsCollectionViewController)
        m_resultsCollectionViewController = new MZRCodeScannerResultsCollectionViewController(m_resultsDataSource, MZRShopTypeToys);
    return m_resultsCollectionViewController;
}

// Reads the member and not the creating accessor, so that merely asking for the children does not
// build the grid too early.
QList<platform::ui::ViewController*> MZRCodeScannerComponentViewController::shownChildViewControllers() const
{
    if (!m_resultsCollectionViewController)
        return {};
    return {m_resultsCollectionViewController.data()};
}

void MZRCodeScannerComponentViewController::viewDidLoad()
{
    MZRGenericCodeScannerViewController::viewDidLoad();
    m_resultsContainerView = MZRScanResultsContainerView::scanResultsContainerView();
    view()->addSubview(m_resultsContainerView);
    m_resultsContainerView->fullscreenButton()->addTarget(this, [this] { toggleFullscreen(); });

    // From here the order matters: the data source comes first, then the grid that is constructed
    // with it, then the layout state and the stored articles, both of which reach into the grid.
    m_resultsDataSource = std::make_shared<MZRCodeScannerResultsDataSource>();
    m_resultsDataSource->setDelegate(this);
    m_resultsDataSource->setComponentViewController(this);

    MZRCodeScannerResultsCollectionViewController* grid = resultsCollectionViewController();
    grid->setDelegate(this);
    addChildViewController(grid);
    platform::ui::View* container = m_resultsContainerView->collectionViewContainer();
    grid->view()->setFrame(container->bounds());
    grid->view()->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    container->addSubview(grid->view());

    setLayoutToggleButtonState(MZRUserSettings().layoutMode());
    m_resultsContainerView->layoutToggleButton()->addTarget(this, [this] { toggleLayout(); });
    loadPersistedArticles();
    // A logout or another user's login clears the stored results, also under a login form
    // presented over the screen, which covers it without its leaving.
    for (const QString& name : {MZRScanResultsRefreshedNotification, MZRUserLoggedOutNotification, MZRUserLoggedInNotification})
        platform::NotificationCenter::defaultCenter().addObserver(this, name, [this](const platform::Notification&) {
            // The data source is reloaded first, since updateResultsView decides from its contents
            // what to show. This is also how the outcome of applyRefresh reaches the screen.
            loadPersistedArticles();
            updateResultsView();
        });
}

void MZRCodeScannerComponentViewController::viewWillAppear(bool animated)
{
    MZRGenericCodeScannerViewController::viewWillAppear(animated);
    // Another list's toggle may have switched the layout the lists share meanwhile.
    setLayoutToggleButtonState(MZRUserSettings().layoutMode());
    // The list may have changed while the screen was away, so it is read again before
    // updateResultsView looks at it below. A refresh started here brings its result later, through
    // the notification.
    loadPersistedArticles();
    if (needsArticleUpdate())
        updateScannedArticlesWithCompletion();
    // Coming back from an article's pages makes the grid accept taps again; see
    // didSelectArticleAtIndexPath.
    m_isOpeningArticle = false;
    updateFullscreenButton();
    updateResultsView();
    // In portrait the title bar of the results overlaps the lower edge of the camera, so the
    // results have to lie above the camera view.
    view()->bringSubviewToFront(m_resultsContainerView);
    startFollowingPresentations();
}

void MZRCodeScannerComponentViewController::viewWillDisappear(bool animated)
{
    // A restart due now would film for a screen that is gone.
    m_restartTimer.stop();
    // This timer repeats until its own callback stops it, so it would otherwise keep polling the
    // reader after the screen has left.
    m_firstContentTimer.stop();
    stopFollowingPresentations();
    MZRGenericCodeScannerViewController::viewWillDisappear(animated);
}

void MZRCodeScannerComponentViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                     platform::ui::TransitionCoordinator& coordinator)
{
    MZRGenericCodeScannerViewController::viewWillTransitionToSize(size, coordinator);
    QPointer<MZRCodeScannerComponentViewController> self = this;
    // The button image depends on the orientation, so it is chosen in the transition's animation
    // block rather than before the transition begins. The guarded pointer covers a controller
    // destroyed before the block runs.
    coordinator.animateAlongsideTransition([self] {
        if (self)
            self->updateFullscreenButton();
    });
}

void MZRCodeScannerComponentViewController::didReadCode(const QString& code) { startSearchWithEAN(code); }

void MZRCodeScannerComponentViewController::didFinishRequestingAccess(bool granted)
{
    // A missing camera leaves the results in place; only a refused one hides them.
    if (m_resultsContainerView)
        m_resultsContainerView->setHidden(isCameraAccessDenied());
    // The area given to the camera notices depends on whether the results are hidden, so the
    // layout follows the visibility change.
    layout();
    if (!m_loadingFirstContent)
        return;
    // Without access there is no frame to wait for, so the first load counts as finished at once.
    if (!granted) {
        firstContentDidLoad();
        return;
    }
    // The reader tells nobody of a frame without a code: look now and then.
    QPointer<MZRCodeScannerComponentViewController> self = this;
    m_firstContentTimer.start(0.1, [self] {
        if (!self || !self->scannerView())
            return;
        const platform::capture::BarcodeReader& reader = self->scannerView()->barcodeReader();
        // The first content is complete once at least one frame has been read, no reading is under
        // way and no lookup is open. If the first frame held a code, this waits until that lookup
        // is answered; the timer keeps asking every 0.1 seconds until then.
        if (reader.framesRead() == 0 || reader.isReading() || self->m_lookupsInFlight > 0)
            return;
        self->m_firstContentTimer.stop();
        self->firstContentDidLoad();
    }, true);
}

void MZRCodeScannerComponentViewController::firstContentDidLoad()
{
    // Cleared before the report, so that a later access answer does not start the wait again.
    m_loadingFirstContent = false;
    firstLoadDidFinish();
}

// Places the camera, its loading cover, the notices and the results from the current bounds. The
// camera frame must be set before the results are placed, since resultsRectForCurrentState derives
// their position from it. Parts that do not exist yet are skipped, so this may be called at any
// stage after the view is loaded.
void MZRCodeScannerComponentViewController::layout()
{
    if (!isViewLoaded())
        return;
    const QRectF bounds = view()->bounds();
    const double titleBarHeight = m_resultsContainerView ? m_resultsContainerView->titleBar()->frame().height() : 0;
    // Landscape gives the camera the left half. Portrait gives it the upper half plus the height
    // of the title bar that lies over it: with bounds of 400 by 800 and a title bar of 40, the
    // camera is 440 high.
    const QRectF camera = MZRUtils::isInLandscapeOrientation()
        ? QRectF(0, 0, bounds.width() / 2, bounds.height())
        : QRectF(0, 0, bounds.width(), bounds.height() / 2 + titleBarHeight);
    if (scannerView())
        scannerView()->setFrame(camera);
    if (m_activityIndicatorContainerView)
        m_activityIndicatorContainerView->setFrame(camera);
    // The notices speak of the camera: they stand over its half, not under the results
    // beside it; with the results hidden (a refused camera) they have the whole width.
    if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController(); alerts && alerts->isViewLoaded()) {
        const bool besideResults = m_resultsContainerView && !m_resultsContainerView->isHidden();
        const QRectF area = besideResults ? camera : bounds;
        platform::ui::View* notices = alerts->view();
        // Only the horizontal extent is imposed; the notices keep their own vertical position and
        // height.
        notices->setFrame(QRectF(area.x(), notices->frame().y(), area.width(), notices->frame().height()));
    }
    if (m_resultsContainerView)
        m_resultsContainerView->setFrame(resultsRectForCurrentState());
}

platform::ui::View* MZRCodeScannerComponentViewController::cameraArea() const { return scannerView(); }

// Computes the frame of the results for the present orientation and fullscreen flag without
// applying it, so that toggleFullscreen can animate towards it. The results container must exist.
QRectF MZRCodeScannerComponentViewController::resultsRectForCurrentState() const
{
    // view() is not available on a const object, hence the cast; nothing is changed through it
    // here.
    const QRectF bounds = const_cast<MZRCodeScannerComponentViewController*>(this)->view()->bounds();
    const double titleBarHeight = m_resultsContainerView->titleBar()->frame().height();
    // Before the camera exists its place is known all the same.
    const QRectF camera = scannerView() ? scannerView()->frame()
        : MZRUtils::isInLandscapeOrientation() ? QRectF(0, 0, bounds.width() / 2, bounds.height())
                                               : QRectF(0, 0, bounds.width(), bounds.height() / 2 + titleBarHeight);
    const bool fullscreen = m_resultsContainerView->isFullscreen();
    if (MZRUtils::isInLandscapeOrientation())
        return fullscreen ? QRectF(0, 0, bounds.width(), camera.height())
                          : QRectF(camera.right(), 0, bounds.width() / 2, camera.height());
    // With bounds of 400 by 800 and a title bar of 40, the camera ends at 440. The results then
    // start at 440 - 40 = 400 and are 440 - 40 = 400 high, so they fill the lower half exactly and
    // their title bar covers the last 40 of the camera.
    return fullscreen ? QRectF(0, 0, bounds.width(), bounds.height())
                      : QRectF(0, camera.bottom() - titleBarHeight, bounds.width(), camera.height() - titleBarHeight);
}

// Both delayed restarts in this class, after a lookup and after leaving fullscreen, go through
// this gate, so the conditions are judged when scanning would really begin and not when the
// restart was scheduled.
void MZRCodeScannerComponentViewController::startScanning()
{
    // Never for a screen that is not shown or whose camera the results cover; during a
    // lookup the answer restarts it.
    if (!isAppearing() || (m_resultsContainerView && m_resultsContainerView->isFullscreen()) || m_lookupsInFlight > 0)
        return;
    MZRGenericCodeScannerViewController::startScanning();
}

// Accepts exactly 8, 12 or 13 digits and nothing around them: "12345678" passes, while "1234567"
// and "12345678,87654321" do not. The check digit is not verified. Blanks must be trimmed
// beforehand, as even one leading space makes the match fail.
bool MZRCodeScannerComponentViewController::isLookupCode(const QString& trimmedCode)
{
    static const QRegularExpression digits(QStringLiteral("^([0-9]{8}|[0-9]{12}|[0-9]{13})$"));
    return digits.match(trimmedCode).hasMatch();
}

void MZRCodeScannerComponentViewController::startSearchWithEAN(const QString& code)
{
    showActivityIndicator();
    // Each increment must be matched by one call of finishLookup, whichever path is taken. A
    // lookup that never reached it would leave the loading cover up and keep startScanning
    // blocked.
    ++m_lookupsInFlight;
    const QString trimmed = mzr_stringByTrimmingWhitespaces(code);
    QPointer<MZRCodeScannerComponentViewController> self = this;
    // Remembered at the start, so that finishLookup can tell whether the stored results still
    // belong to the same context when the answer arrives.
    const quint64 results = MZRBackendService::scanResultsGeneration();
    // A rejected code still takes the normal way through finishLookup, with no articles and no
    // error, and so ends in the not found message and a restart of the scanner. Posting it to the
    // main queue lets this method return before its answer is handled.
    if (!isLookupCode(trimmed)) {
        // Not an EAN: never sent, where a comma would ask for several.
        platform::dispatchMainAsync([self, trimmed, results] {
            if (self)
                self->finishLookup(trimmed, {}, platform::Error(), results);
        });
        return;
    }
    MZRBackendService::fullMetaDataOfArticlesWithEANs(
        {trimmed}, [self, trimmed, results](const MZRBackendService::Articles& articles, const platform::Error& error) {
            if (self)
                self->finishLookup(trimmed, articles, error, results);
        });
}

void MZRCodeScannerComponentViewController::finishLookup(const QString& code,
                                                         const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                                         const platform::Error& error, quint64 results)
{
    // Lookups may overlap, so the cover goes away with the last answer and not with the first.
    // With two open, the first answer brings the count to 1 and leaves both the cover and the
    // scanner as they are.
    const bool lastAnswer = --m_lookupsInFlight == 0;
    if (lastAnswer)
        hideActivityIndicator();
    if (articles.size() == 1) {
        const std::shared_ptr<MZRShopArticle>& article = articles.front();
        // The graph's scanner may have stored a find while this screen was away: the new one
        // goes on the stored list, not on the one last shown. A find of a user who logged out
        // meanwhile (or of the shop left) is not the next user's.
        loadPersistedArticles();
        // A changed generation means the results were switched while the request was on its way,
        // so the find is left out of the list. The scan is logged as successful either way.
        if (results == MZRBackendService::scanResultsGeneration())
            addArticleToResults(article);
        MZRUsageEventReporter::logCustomEvent(QStringLiteral("Article scan successfull"),
                                              {{QStringLiteral("EAN-Code"), code},
                                               {QStringLiteral("Article"), article->titel()},
                                               {QStringLiteral("Article Id"), article->artikelId()}});
    } else if (articles.empty() && !error) {
        // An empty answer without an error means the code is unknown, whereas one with an error
        // says nothing about the code. They get different messages, and only the former is logged
        // as a failed scan.
        showNotFoundMessage();
        MZRUsageEventReporter::logCustomEvent(QStringLiteral("Article scan failed"), {{QStringLiteral("EAN-Code"), code}});
    } else if (articles.empty()) {
        MZRToastView::presentLoadFailureToastForError(error);
    }
    // The next code a second after the last answer, only for a screen still shown.
    if (!lastAnswer || !isAppearing())
        return;
    QPointer<MZRCodeScannerComponentViewController> self = this;
    m_restartTimer.start(kRestartDelay, [self] {
        if (self)
            self->startScanning();
    });
}

void MZRCodeScannerComponentViewController::updateResultsView()
{
    if (!m_resultsContainerView)
        return;
    // With an empty list the grid and the title are hidden and the layout button is disabled, as
    // there is nothing to lay out. The container itself stays visible.
    const bool empty = m_resultsDataSource->displayData().isEmpty();
    m_resultsContainerView->collectionViewContainer()->setHidden(empty);
    m_resultsContainerView->titleLabel()->setHidden(empty);
    m_resultsContainerView->layoutToggleButton()->setEnabled(!empty);
}

// Switches between the split view and results over the whole area. On opening, the camera stops
// before the animation starts; on closing, it comes back when the animation has ended.
void MZRCodeScannerComponentViewController::toggleFullscreen()
{
    MZRScanResultsContainerView* container = m_resultsContainerView;
    // The flag is changed first because resultsRectForCurrentState, updateFullscreenButton and
    // startScanning all read it.
    container->setIsFullscreen(!container->isFullscreen());
    if (container->isFullscreen()) {
        // A restart still pending from the last lookup is dropped; the end of the closing
        // animation asks for scanning again.
        m_restartTimer.stop();
        if (scannerView()) {
            scannerView()->stop();
            scannerView()->setHidden(true);
        }
        updateFullscreenButton();
    }
    QPointer<MZRCodeScannerComponentViewController> self = this;
    const QRectF target = resultsRectForCurrentState();
    platform::ui::View::animate(
        kFullscreenAnimationDuration, [container, target] { container->setFrame(target); },
        [self](bool) {
            // Opening has nothing left to do here. The flag is read anew because the button may
            // have been pressed again during a closing animation, in which case the camera must
            // stay off.
            if (!self || !self->m_resultsContainerView || self->m_resultsContainerView->isFullscreen())
                return;
            // The camera view is shown again only if there is a usable camera behind it; with
            // access refused or no camera present it stays hidden.
            if (self->scannerView() && !self->isCameraAccessDenied() && self->isCameraPresent())
                self->scannerView()->setHidden(false);
            self->startScanning();
            self->updateFullscreenButton();
        });
}

// The image depends on both the fullscreen flag and the orientation, so this has to run after
// either of them changes.
void MZRCodeScannerComponentViewController::updateFullscreenButton()
{
    if (!m_resultsContainerView)
        return;
    const bool fullscreen = m_resultsContainerView->isFullscreen();
    const bool landscape = MZRUtils::isInLandscapeOrientation();
    const QString image = fullscreen ? (landscape ? QStringLiteral("scan_ls_close") : QStringLiteral("scan_ptr_close"))
                                     : (landscape ? QStringLiteral("scan_ls_open") : QStringLiteral("scan_ptr_open"));
    m_resultsContainerView->fullscreenButton()->setImage(platform::ui::Image::imageNamed(image));
    // The flashlight belongs to the camera, which is covered in fullscreen.
    if (flashlightButton())
        flashlightButton()->setHidden(fullscreen);
}

// Returns to the split view through toggleFullscreen, so the camera restarts as it does after a
// press of the button. Outside fullscreen it does nothing.
void MZRCodeScannerComponentViewController::resetViewState()
{
    if (m_resultsContainerView && m_resultsContainerView->isFullscreen())
        toggleFullscreen();
}

// Keeps the button image and the grid's layout mode in step. An unchanged state returns early,
// which makes it cheap to call at each appearance. The results container must exist, since the
// button is reached through it.
void MZRCodeScannerComponentViewController::setLayoutToggleButtonState(quint64 state)
{
    if (state == m_layoutToggleButtonState)
        return;
    m_layoutToggleButtonState = state;
    m_resultsContainerView->layoutToggleButton()->setImage(
        platform::ui::Image::imageNamed(state == 1 ? QStringLiteral("BtnGridActive") : QStringLiteral("BtnListActive")));
    resultsCollectionViewController()->setLayoutMode(state);
}

// Switches between 0 and 1; a state other than 0 goes back to 0.
void MZRCodeScannerComponentViewController::toggleLayout() { setLayoutToggleButtonState(m_layoutToggleButtonState == 0 ? 1 : 0); }

// Covers the camera area while a lookup runs. The cover is built once and afterwards only hidden
// and shown.
void MZRCodeScannerComponentViewController::showActivityIndicator()
{
    if (!m_activityIndicatorContainerView) {
        m_activityIndicatorContainerView = new platform::ui::View;
        m_activityIndicatorContainerView->setBackgroundColor(platform::ui::Color::fromWhite(0.0f, 0.8f));
        view()->addSubview(m_activityIndicatorContainerView);
    }
    m_activityIndicatorContainerView->setHidden(false);
    mzr_showActivityIndicator(*m_activityIndicatorContainerView);
    // A newly made cover has no frame yet; layout gives it the camera's rectangle, so the results
    // stay uncovered.
    layout();
}

void MZRCodeScannerComponentViewController::hideActivityIndicator()
{
    if (!m_activityIndicatorContainerView)
        return;
    m_activityIndicatorContainerView->setHidden(true);
    mzr_hideActivityIndicator(*m_activityIndicatorContainerView);
}

void MZRCodeScannerComponentViewController::showNotFoundMessage()
{
    MZRToastView::presentAlertToastWithTitle(platform::localizedString(QStringLiteral("code_scanner_no_articles_found")));
}

// Draws attention to the buttons of the first results cell that the grid can supply, then stops,
// so at most one cell pulses.
void MZRCodeScannerComponentViewController::pulseReadingAndTrailerButton()
{
    platform::ui::CollectionView* grid = resultsCollectionViewController()->collectionView();
    const qsizetype count = grid->numberOfItemsInSection(0);
    for (qsizetype i = 0; i < count; ++i) {
        auto* cell = qobject_cast<MZRCodeScannerResultsCollectionViewCell*>(
            grid->cellForItemAtIndexPath(IndexPath::forItem(i, 0)));
        // An index path may yield no cell, or one of another class, and the cast then gives null;
        // the search moves on to the next item.
        if (!cell)
            continue;
        for (platform::ui::Button* button : {cell->buttonContainer()->readingButton(), cell->buttonContainer()->trailerButton()})
            if (button && !button->isHidden())
                mzr_animationPulse(*button);
        return;
    }
}

void MZRCodeScannerComponentViewController::loadPersistedArticles()
{
    m_resultsDataSource->loadPersistedArticles(resultsCollectionViewController()->collectionView());
}

void MZRCodeScannerComponentViewController::addArticleToResults(const std::shared_ptr<MZRShopArticle>& article)
{
    QPointer<MZRCodeScannerComponentViewController> self = this;
    // The pulse waits for the data source's callback, as it needs the cells in the grid. The
    // guarded pointer is there because the screen may be gone by then.
    m_resultsDataSource->addArticleToResults(article, resultsCollectionViewController()->collectionView(), [self] {
        if (self)
            self->pulseReadingAndTrailerButton();
    });
    // Done without waiting for that callback, because the first find has to uncover the grid that
    // was hidden for an empty list.
    updateResultsView();
}

void MZRCodeScannerComponentViewController::removeArticleAtIndex(qsizetype index)
{
    // The index refers to the data source's current list, so it must be used before that list
    // changes.
    m_resultsDataSource->removeArticleAtIndex(index, resultsCollectionViewController()->collectionView());
    updateResultsView();
}

void MZRCodeScannerComponentViewController::removeAllArticles()
{
    m_resultsDataSource->removeAllArticles(resultsCollectionViewController()->collectionView());
    updateResultsView();
}

std::shared_ptr<MZRShopArticle> MZRCodeScannerComponentViewController::articleWithId(const QVariant& articleId) const
{
    return m_resultsDataSource->articleWithId(articleId);
}

// Opens a pager over the articles that are still available, positioned at the tapped one. A
// deprecated or vanished entry opens nothing.
void MZRCodeScannerComponentViewController::didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController&,
                                                                        const QVariant& tapped, const IndexPath&)
{
    // Ignores further taps while a pager is being opened, which would otherwise push a second one.
    // The flag is cleared when the screen appears again.
    if (m_isOpeningArticle)
        return;
    m_isOpeningArticle = true;
    const auto tappedArticle = tapped.value<std::shared_ptr<MZRShopArticle>>();
    // The tapped object may be older than the list, since a refresh replaces entries, so the
    // current entry is looked up by its id. It is null if the article has been removed meanwhile.
    const std::shared_ptr<MZRShopArticle> entry = tappedArticle ? articleWithId(tappedArticle->artikelId()) : nullptr;
    if (entry && !entry->deprecated()) {
        QVariantList openable;
        for (const auto& article : m_resultsDataSource->articles())
            if (!article->deprecated())
                openable.append(QVariant::fromValue(article));
        const std::shared_ptr<MZRCodeScannerResultsPagingDataSource>& pages = detailPagesDataSource();
        pages->setDisplayData(openable);
        // The position is sought in the filtered pages because it can differ from the one in the
        // grid: with A, a deprecated B and C, tapping C at grid index 2 must open page 1. The
        // pages therefore have to be set beforehand. If the entry is not found, the first page is
        // used.
        const qsizetype index = pages->indexPathForObject(QVariant::fromValue(entry)).value_or(IndexPath::forItem(0, 0)).item();
        platform::ui::ViewController* pager = MZRArticleFeatureHooks::shared().makeArticlePager(pages);
        if (MZRArticlePager* paging = MZRArticlePager::pagerOf(pager))
            paging->setSelectedArticleIndex(index, false);
        // The navigation controller takes the pager over; without one nobody would, so it is
        // deleted here.
        if (platform::ui::NavigationController* navigation = navigationController())
            navigation->pushViewController(pager, true);
        else
            delete pager;
    } else {
        // No screen was opened, so no return to this one will clear the flag.
        m_isOpeningArticle = false;
    }
    // A tap that got past the flag starts a refresh whether or not a pager was opened, and
    // regardless of needsArticleUpdate.
    updateScannedArticlesWithCompletion();
}

void MZRCodeScannerComponentViewController::codeScannerResultsDataSourceDidPressDeleteButton(MZRCodeScannerResultsDataSource&)
{
    // Made again once its alert has gone with its last dismissal.
    if (!alertController() || !alertController()->alertController()) {
        auto alert = MZRAlertController::controllerWithTitle(
            platform::localizedString(QStringLiteral("code_scanner_delete_all_message")), QString());
        QPointer<MZRCodeScannerComponentViewController> self = this;
        alert->addActionWithTitleWithSyle([self](const QString&) {
            if (self)
                self->removeAllArticles();
        }, platform::localizedString(QStringLiteral("generic_delete")), 2);
        // Cancelling needs no action of its own, hence the empty callback.
        alert->addActionWithTitleWithSyle({}, platform::localizedString(QStringLiteral("generic_button_title_cancel")), 1);
        setAlertController(alert);
    }
    alertController()->showOnViewController(this);
}

void MZRCodeScannerComponentViewController::codeScannerResultsDataSourceDeleteArticleAtIndex(MZRCodeScannerResultsDataSource&,
                                                                                             qsizetype index)
{
    removeArticleAtIndex(index);
}

// Dispatches a press on one of the cell's buttons. Where the article at hand lacks the needed
// details, they are fetched first and the action continues in the callback.
void MZRCodeScannerComponentViewController::buttonClickedOnCell(MZRCodeScannerResultsCollectionViewCell& cell,
                                                                quint64 buttonType)
{
    // Kept in a member because the wishlist and cart paths may finish much later, after a fetch
    // and a choice of format, and addArticleToWishlistOrShoppingCart still has to know the target.
    m_clickedButtonType = buttonType;
    const std::shared_ptr<MZRShopArticle> article = cell.articleView() ? cell.articleView()->article() : nullptr;
    if (!article)
        return;
    QPointer<MZRCodeScannerComponentViewController> self = this;
    switch (buttonType) {
    case MZRCodeScannerResultsButtonTypeReadingSample:
        if (!article->articleSamples().empty()) {
            showReadingSample(article);
            return;
        }
        // Opened only with the detail record: without it the reader would have no sample.
        MZRBackendService::updateArticleWithFullMetaData(
            article, [self](const std::shared_ptr<MZRShopArticle>& filled, const platform::Error& error, bool applied) {
                // A screen left meanwhile (an article opened, another tab) gets no reader over it.
                if (!self || !self->isShownOnTop())
                    return;
                // An answer that was not applied ends the action too, but a toast appears only if
                // there is an error to explain.
                if (error || !applied) {
                    if (error)
                        MZRToastView::presentLoadFailureToastForError(error);
                    return;
                }
                self->showReadingSample(filled);
            });
        return;
    case MZRCodeScannerResultsButtonTypeTrailer:
        platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                           {{QStringLiteral("title"), QStringLiteral("Trailer")}});
        return;
    case MZRCodeScannerResultsButtonTypeWishlist:
    case MZRCodeScannerResultsButtonTypeShoppingCart:
        // An article with a single format needs no choice and is added directly. With several, the
        // picker opens at once if the linked formats are already known, and after a fetch
        // otherwise.
        if (!article->hasMultipleFormats()) {
            addArticleToWishlistOrShoppingCart(article);
            return;
        }
        if (!article->otherLinkedArticles().empty()) {
            showLinkedArticleSelectorForArticle(article);
            return;
        }
        mzr_showActivityIndicator(*resultsCollectionViewController());
        // The picker needs the formats of the detail record: without it, it would be empty.
        MZRBackendService::updateArticleWithFullMetaData(
            article, [self](const std::shared_ptr<MZRShopArticle>& filled, const platform::Error& error, bool applied) {
                if (!self)
                    return;
                // Hidden before the checks that can return early, or the indicator would still be
                // spinning when the user comes back to this screen.
                mzr_hideActivityIndicator(*self->resultsCollectionViewController());
                if (!self->isShownOnTop())
                    return;
                if (error || !applied) {
                    if (error)
                        MZRToastView::presentLoadFailureToastForError(error);
                    return;
                }
                self->showLinkedArticleSelectorForArticle(filled);
            });
        return;
    default:
        return;
    }
}

void MZRCodeScannerComponentViewController::showReadingSample(const std::shared_ptr<MZRShopArticle>& article)
{
    // The navigation controller is preferred as the presenter; this controller steps in when it is
    // not inside one.
    platform::ui::ViewController* presenter = navigationController();
    MZRArticleFeatureHooks::shared().showModalReadingSample(article, presenter ? *presenter : *this);
}

// Chooses the target from the last button pressed, not from an argument. For other button types it
// adds nothing.
void MZRCodeScannerComponentViewController::addArticleToWishlistOrShoppingCart(const std::shared_ptr<MZRShopArticle>& article)
{
    if (m_clickedButtonType == MZRCodeScannerResultsButtonTypeWishlist)
        addArticleToWishlist(article);
    else if (m_clickedButtonType == MZRCodeScannerResultsButtonTypeShoppingCart)
        addArticleToShoppingCart(article);
}

void MZRCodeScannerComponentViewController::addArticleToWishlist(const std::shared_ptr<MZRShopArticle>& article)
{
    // The callback captures nothing of this controller, so it may arrive after the screen is gone.
    // A failure is logged and not shown to the user here.
    MZRBackendService::addArticleToWishlist(article, [](bool success, const platform::Error& error) {
        if (!success)
            MZR_LOG_ERROR(QStringLiteral("could not add article to wish list: %1").arg(error.localizedDescription()));
    });
}

void MZRCodeScannerComponentViewController::addArticleToShoppingCart(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRBackendService::addArticleToShoppingCart(article, [](bool success, const platform::Error& error) {
        if (!success)
            MZR_LOG_ERROR(QStringLiteral("could not add article to shopping cart: %1").arg(error.localizedDescription()));
    });
}

void MZRCodeScannerComponentViewController::showLinkedArticleSelectorForArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    QPointer<MZRCodeScannerComponentViewController> self = this;
    auto picked = [self](const std::shared_ptr<MZRShopArticle>& format) {
        // A null format adds nothing. The target is read from m_clickedButtonType when the choice
        // arrives, not when the picker opens.
        if (self && format)
            self->addArticleToWishlistOrShoppingCart(format);
    };
    // The cart takes no download formats.
    MZRArticleFeatureHooks::shared().presentFormatPicker(
        article, *this, m_clickedButtonType == MZRCodeScannerResultsButtonTypeShoppingCart, picked);
}

// --- the stored list -------------------------------------------------------------------------

void MZRCodeScannerComponentViewController::persistArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    // Replaces the whole stored list, so a caller that wants to change single entries must start
    // from storedArticles, as applyRefresh does.
    MZRArchivedUserSettings().setScanResults(articles);
}

std::vector<std::shared_ptr<MZRShopArticle>> MZRCodeScannerComponentViewController::storedArticles()
{
    return MZRArchivedUserSettings().scanResults();
}

// True once kRefreshInterval has passed since the last successful refresh. Without a valid date
// the answer is false. A failed refresh leaves the date untouched, so the next appearance tries
// again.
bool MZRCodeScannerComponentViewController::needsArticleUpdate()
{
    const QDateTime lastUpdate = MZRArchivedUserSettings().scanResultsLastUpdate();
    return lastUpdate.isValid() && mzr_isTimeIntervalPassed(lastUpdate, kRefreshInterval);
}

// Asks for the details of all stored articles in batches and applies them together when the last
// batch has answered. The callbacks hold the shared state and not this controller, so the refresh
// completes even if the screen has gone.
void MZRCodeScannerComponentViewController::updateScannedArticlesWithCompletion(std::function<void()> completion)
{
    const std::vector<std::shared_ptr<MZRShopArticle>> list = storedArticles();
    // With nothing stored there is no request, and the completion is not called.
    if (list.empty())
        return;
    QStringList ids;
    QSet<qint64> asked;
    for (const auto& entry : list) {
        // The list of ids is cut into batches, while the set is the record of what was asked,
        // against which applyRefresh tells entries added later from those without an answer.
        ids.append(QString::number(entry->artikelId().toLongLong()));
        asked.insert(entry->artikelId().toLongLong());
    }
    auto state = std::make_shared<RefreshState>();
    // Division rounded up: with a batch size of 10, 25 ids give (25 + 9) / 10 = 3 batches of 10,
    // 10 and 5. The count is set before the loop because each answer decrements it.
    state->pendingBatches = int((ids.size() + kRefreshBatchSize - 1) / kRefreshBatchSize);
    for (qsizetype first = 0; first < ids.size(); first += kRefreshBatchSize) {
        MZRWebService::fullMetaDataOfArticlesWithIds(
            ids.mid(first, kRefreshBatchSize),
            [state, asked, completion](const MZRWebService::ArticleList& articles, const platform::Error& error) {
                if (error) {
                    // Later failures are dropped, so several failed batches lead to a single
                    // toast.
                    if (!state->error)
                        state->error = error;
                } else {
                    // Null entries are skipped, and if an id is answered twice the first article
                    // is kept.
                    for (const auto& article : articles)
                        if (article && !state->answered.contains(article->artikelId().toLongLong()))
                            state->answered.insert(article->artikelId().toLongLong(), article);
                }
                if (--state->pendingBatches > 0)
                    return;
                // One failed batch discards the whole refresh: the ids it asked for have no
                // answer, and applying the rest would wrongly mark those articles as deprecated.
                if (state->error)
                    MZRToastView::presentLoadFailureToastForError(state->error);
                else
                    applyRefresh(*state, asked);
                // Called after a failed refresh as well as a successful one, and without saying
                // which it was.
                if (completion)
                    completion();
            });
    }
}
