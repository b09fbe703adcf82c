/*
 * Builds the inspiration start page as a collection view with one section per module of the book
 * configuration, in the configuration's order. Notices about set-up, configuration and category
 * tree update the page's state, and loadUnloadedData then asks for what the modules still lack.
 * Answers are stored under the module's serialId, and the data source and layout methods read them
 * when the collection view asks. No section shows until m_initialLoadingFinished is set,
 * m_needsInspirationReload turns the next load into one of the configuration itself, and
 * m_isReloadingInspiration keeps that from running twice.
 */
#include "MZRInspirationCollectionViewController.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAllFavoritesButtonCollectionViewCell.h"
#include "MZRBackendService.h"
#include "MZRBooksellerCollectionViewCell.h"
#include "MZRBootstrap.h"
#include "MZRCarouselCollectionViewCell.h"
#include "MZRCoverWheelView.h"
#include "MZRFavorites.h"
#include "MZRInspirationBooksellerFavoriteSectionHeaderView.h"
#include "MZRInspirationConfiguration.h"
#include "MZRInspirationModuleActivityIndicatorCell.h"
#include "MZRInspirationModuleNotFoundCell.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRMorvinNextTeaserCollectionViewCell.h"
#include "MZRPageTracking.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRShopCategory.h"
#include "MZRTableItemCollectionViewCell.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Clock.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "net/URLError.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/TransitionCoordinator.h"
#include "ui/Window.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

const QString kSectionHeaderIdentifier = QStringLiteral("MZRInspirationSectionHeaderView");
const QString kBooksellerSectionHeaderIdentifier = QStringLiteral("MZRInspirationBooksellerFavoriteSectionHeaderView");
const QString kFavoriteSortOption = QStringLiteral("Verkaufsrang_asc");
const QString kDefaultSortOption = QStringLiteral("Verkaufsrang_asc");
// The item size and the section inset both use this width; the inset centres a button of exactly
// this size, so the two must stay in step.
constexpr double kAllFavoritesButtonWidthPad = 360.0;

// Suits cells with a default constructor; cells that need a frame or a shop type get a factory of
// their own in cellClassInfoForModuleType.
template <typename Cell>
MZRInspirationCellClassInfo cellInfo(const QString& reuseIdentifier, QSizeF size = {})
{
    return {[] { return new Cell(); }, reuseIdentifier, size};
}

bool isPad() { return MZRUtils::isDeviceiPad(); }

bool isNotFoundError(const platform::Error& error)
{
    // An error without a status code yields 0 here, so a lost connection does not count as not
    // found.
    return error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404;
}

// Names the modules whose articles are fetched one module at a time. A new type of this kind also
// needs a case in loadDataForModule, or its section would wait for articles that nobody requests.
bool isArticleModule(quint64 type)
{
    return type == MZRInspirationModuleTypeReviews || type == MZRInspirationModuleTypeFavoriteBookseller
        || type == MZRInspirationModuleTypeArticles;
}

} // namespace

MZRInspirationCollectionViewController* MZRInspirationCollectionViewController::collectionViewControllerWithInspirationLayout()
{
    return new MZRInspirationCollectionViewController(std::make_shared<MZRCollectionViewInspirationLayout>());
}

// The reload date starts at the epoch, so until a load has succeeded any valid modification date
// of the favourites counts as newer.
MZRInspirationCollectionViewController::MZRInspirationCollectionViewController(
    std::shared_ptr<MZRCollectionViewInspirationLayout> layout, QObject* parent)
    : MZRBaseCollectionViewController(std::move(layout), parent)
    , m_lastReloadDate(QDateTime::fromMSecsSinceEpoch(0))
{
}

MZRInspirationCollectionViewController::~MZRInspirationCollectionViewController()
{
    // The observers capture a bare this, so they must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The teaser's search bar has this page as its delegate and could otherwise call a destroyed
    // object.
    if (m_morvinNextTeaserCell)
        m_morvinNextTeaserCell->searchBar()->setDelegate(nullptr);
}

void MZRInspirationCollectionViewController::viewDidLoad()
{
    MZRBaseCollectionViewController::viewDidLoad();
    // While this is false the collection view has no sections and shouldShowActivityIndicator
    // answers true.
    m_initialLoadingFinished = false;
    CollectionView* collection = collectionView();
    collection->setDataSource(this);
    collection->setDelegate(this);
    registerCellsOnCollectionView(*collection);
    inspirationLayout()->setMinimumInteritemSpacing(0);
    inspirationLayout()->setMinimumLineSpacing(0);
    m_currentlyLoadingModules.clear();
    m_contentMarginLeftRight = isPad() ? kMZRInspirationCollectionViewControllerContentPaddingLeftRightiPad
                                       : kMZRInspirationCollectionViewControllerContentPaddingLeftRightiPhone;
    collection->setContentInset(QMarginsF());
    // The width given here is the one referenceSizeForHeaderInSection reads back for the section
    // headers; the heights are chosen there per module.
    inspirationLayout()->setHeaderReferenceSize(QSizeF(view()->frame().width(), 44.0));

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, MZRInspirationLoadingFinishedNotification,
                       [this](const platform::Notification& notification) { inspirationDataLoadingFinishedAction(notification); });
    center.addObserver(this, MZRCategoryTreeLoadingFinishedNotification,
                       [this](const platform::Notification&) { categoryTreeFinishedAction(); });
    center.addObserver(this, MZRBackendLoadingFinishedNotification,
                       [this](const platform::Notification& notification) { backendLoadingFinishedAction(notification); });
    // A page made after the tree came (its tab not the first one) heard no notice of it.
    if (MZRShopCategory::rootCategory())
        categoryTreeFinishedAction();
    // A page made after the set-up ended (its tab not the first one) heard no notice, and a
    // set-up that finds its documents fresh posts none: it takes the last one's word.
    if (!MZRBackendService::isSetupRunning() && MZRBackendService::lastSetupEnd())
        platform::dispatchMainAsync([self = QPointer(this)] {
            // All conditions are tested again, because a real notice may have arrived or a new
            // set-up begun before this block got its turn.
            const std::optional<QVariantMap> ended = MZRBackendService::lastSetupEnd();
            if (!self || self->m_initialLoadingFinished || !ended || MZRBackendService::isSetupRunning())
                return;
            platform::Notification notice;
            notice.name = MZRBackendLoadingFinishedNotification;
            notice.userInfo = *ended;
            // Tree and configuration loaded since (the shop's retry, say): its failure is over.
            if (self->hasData() && MZRShopCategory::rootCategory())
                notice.userInfo.remove(MZRNotificationErrorKey);
            // Must be set before the action runs: updateViewAfterLoadingWithNotification takes it
            // as the reload date and then clears it.
            self->m_replayedSetupEnd = MZRBackendService::lastSetupEndDate();
            self->backendLoadingFinishedAction(notice);
        });
    // A login in the banner's form (or anywhere) swaps the banner at once, not only at the
    // next appearance; a failed configuration keeps its failure's alert with the retry.
    for (const QString& name : {MZRUserLoggedInNotification, MZRUserLoggedOutNotification})
        center.addObserver(this, name, [this](const platform::Notification&) {
            if (m_initialLoadingFinished && hasData() && !m_needsInspirationReload)
                showFloatingAlertForLoginState();
        });
}

void MZRInspirationCollectionViewController::viewWillAppear(bool animated)
{
    MZRBaseCollectionViewController::viewWillAppear(animated);
    // The shop type is set on the cell class, not on one cell, so the page sets it again on each
    // appearance.
    MZRShopArticleCollectionViewCell::setCellShopType(MZRShopTypeBooks);
    resetInspirationData();
    // The check keeps a second appearance without a disappearance between them from adding a
    // second connection, which would load twice on each activation.
    if (!m_activation)
        m_activation = connect(&platform::ui::ApplicationLifecycle::shared(), &platform::ui::ApplicationLifecycle::didBecomeActive,
                               this, [this] { loadUnloadedData(); });
}

void MZRInspirationCollectionViewController::viewDidAppear(bool animated)
{
    MZRBaseCollectionViewController::viewDidAppear(animated);
    MZRPageTracking::trackPageWithTackingId(QStringLiteral("start.inspiration"));
}

void MZRInspirationCollectionViewController::viewWillDisappear(bool animated)
{
    MZRBaseCollectionViewController::viewWillDisappear(animated);
    // A hidden page does not load when the application becomes active; viewWillAppear connects
    // again and loads by itself.
    disconnect(m_activation);
    m_activation = {};
}

void MZRInspirationCollectionViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                      platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseCollectionViewController::viewWillTransitionToSize(size, coordinator);
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        // The new width changes how many articles fit a row, and reloadData works that number out
        // again.
        if (self)
            self->reloadData();
    });
}

// Looks the modules up afresh on each call and gives an empty list when the bootstrap or the book
// configuration is missing. The list can change between two calls, so code that works with section
// numbers should take one copy and index that.
MZRInspirationCollectionViewController::ModuleList MZRInspirationCollectionViewController::bookInspirationModules() const
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    if (!bootstrap)
        return {};
    for (const QVariant& value : bootstrap->inspirationConfigurations()) {
        const auto configuration = value.value<std::shared_ptr<MZRInspirationConfiguration>>();
        if (configuration && configuration->identifier() == MZRInspirationConfigurationIndentifier)
            return configuration->modules();
    }
    return {};
}

// Ties a module type to its cell factory, reuse identifier and default size. A type without a cell
// gets an empty result, whose missing factory makes registerCellsOnCollectionView skip it. A width
// of 0 is not final: sizeForItemAtIndexPath works out the real one from the page.
MZRInspirationCellClassInfo MZRInspirationCollectionViewController::cellClassInfoForModuleType(quint64 type)
{
    const double width = 0;
    switch (type) {
    case MZRInspirationModuleTypeCarousel:
        // The wheel sizes its covers by the cell's height at creation.
        return {[] { return new MZRCarouselCollectionViewCell(QRectF(0, 0, 320, isPad() ? 300.0 : 175.0)); },
                QStringLiteral("MZRCarouselCollectionViewCell"), QSizeF()};
    case MZRInspirationModuleTypeTitleOnly:
    case MZRInspirationModuleTypeCategoryCollection:
    case MZRInspirationModuleTypeSortiment:
        return cellInfo<MZRTableItemCollectionViewCell>(QStringLiteral("MZRTableItemCollectionViewCell"),
                                                        QSizeF(width, 44.0));
    case MZRInspirationModuleTypeReviews:
        return cellInfo<MZRBooksellerCollectionViewCell>(QStringLiteral("MZRBooksellerCollectionViewCell"),
                                                         MZRBooksellerCollectionViewCell::defaultCellSize());
    case MZRInspirationModuleTypeFavoriteBookseller:
    case MZRInspirationModuleTypeArticles:
        return {[] { return new MZRShopArticleGridCollectionViewCell(MZRShopTypeBooks); },
                QStringLiteral("MZRShopArticleGridCollectionViewCell"), MZRShopArticleGridCollectionViewCell::defaultCellSize()};
    case MZRInspirationModuleTypeAllFavorites:
        return cellInfo<MZRAllFavoritesButtonCollectionViewCell>(QStringLiteral("MZRAllFavoritesButtonCollectionViewCell"),
                                                                 QSizeF(isPad() ? kAllFavoritesButtonWidthPad : width, 56.0));
    case MZRInspirationModuleTypeMorvinNext:
        return cellInfo<MZRMorvinNextTeaserCollectionViewCell>(QStringLiteral("MZRMorvinNextTeaserCollectionViewCell"));
    default:
        return {};
    }
}

void MZRInspirationCollectionViewController::registerCellsOnCollectionView(CollectionView& collection)
{
    collection.registerSupplementaryViewClass<MZRInspirationSectionHeaderView>(CollectionView::elementKindSectionHeader,
                                                                               kSectionHeaderIdentifier);
    collection.registerSupplementaryViewClass<MZRInspirationBooksellerFavoriteSectionHeaderView>(
        CollectionView::elementKindSectionHeader, kBooksellerSectionHeaderIdentifier);
    // Relies on the module types being consecutive numbers from the carousel to the Morvin teaser;
    // a type outside that range would never be registered. Types that share a cell class register
    // the same identifier again with an equivalent factory.
    for (quint64 type = MZRInspirationModuleTypeCarousel; type <= MZRInspirationModuleTypeMorvinNext; ++type) {
        const MZRInspirationCellClassInfo info = cellClassInfoForModuleType(type);
        if (info.cellFactory)
            collection.registerCellClass(info.cellFactory, info.reuseIdentifier);
    }
    collection.registerCellClass<MZRInspirationModuleActivityIndicatorCell>(MZRInspirationModuleActivityIndicatorCell::kReuseIdentifier);
    collection.registerCellClass<MZRInspirationModuleNotFoundCell>(MZRInspirationModuleNotFoundCell::kReuseIdentifier);
}

// Counts the whole cells that fit between the side margins. With margins of 10 and cells 120 wide,
// 768 gives 748 / 120 = 6.2, so 6. A page narrower than its margins gives 0, and callers that need
// at least one cell raise it to 1 themselves.
unsigned MZRInspirationCollectionViewController::numberOfArticleCellsInRowForWidth(double width) const
{
    const double cellWidth = MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeBooks).width();
    if (cellWidth <= 0)
        return 0;
    return unsigned(std::max(0.0, std::floor((width - 2 * m_contentMarginLeftRight) / cellWidth)));
}

MZRCollectionViewInspirationLayout* MZRInspirationCollectionViewController::inspirationLayout()
{
    // The cast holds because the constructor accepts no other kind of layout.
    return static_cast<MZRCollectionViewInspirationLayout*>(collectionView()->collectionViewLayout());
}

std::shared_ptr<MZRInspirationModule> MZRInspirationCollectionViewController::moduleAtSection(qsizetype section) const
{
    const ModuleList modules = bookInspirationModules();
    // A section number can outlive the configuration it came from, so an index outside the list
    // gives null and callers have to check for it.
    return section >= 0 && section < qsizetype(modules.size()) ? modules[std::size_t(section)] : nullptr;
}

double MZRInspirationCollectionViewController::pageWidth() const
{
    return MZRUtils::transformedSizeFromView(const_cast<MZRInspirationCollectionViewController*>(this)->view()).width();
}

MZRInspirationCollectionViewController::Articles
MZRInspirationCollectionViewController::subModuleDataForModule(const std::shared_ptr<MZRInspirationModule>& module) const
{
    // A module with nothing stored gives an empty list, the same as one never asked for;
    // m_emptyFavoriteModules is what marks a bookseller known to have no articles.
    return module ? m_subModuleData.value(module->serialId()) : Articles();
}

bool MZRInspirationCollectionViewController::isModuleLoading(const std::shared_ptr<MZRInspirationModule>& module) const
{
    return module && m_currentlyLoadingModules.contains(module->serialId());
}

// Modules without articles of their own count as loaded, and so does a missing module, which is
// why cellForItemAtIndexPath tests for null separately. An article module counts as loaded once it
// has articles or is known to have none.
bool MZRInspirationCollectionViewController::isDataLoadedForSection(qsizetype section) const
{
    const auto module = moduleAtSection(section);
    if (!module || !isArticleModule(module->type()))
        return true;
    return !subModuleDataForModule(module).empty() || m_emptyFavoriteModules.contains(module->serialId());
}

// Failure is not stored but derived: a favourites module that is not loading, has no articles and
// is not known to be empty. The answer thus turns to false as soon as a retry marks the module as
// loading.
bool MZRInspirationCollectionViewController::hasLoadingDataFailedForFavoritesModule(
    const std::shared_ptr<MZRInspirationModule>& module) const
{
    return module && module->isFavoritesModule() && !isModuleLoading(module) && subModuleDataForModule(module).empty()
           && !m_emptyFavoriteModules.contains(module->serialId());
}

QString MZRInspirationCollectionViewController::sortOptionForModule(const std::shared_ptr<MZRInspirationModule>& module)
{
    return module && module->isFavoritesModule() ? kFavoriteSortOption : kDefaultSortOption;
}

QVariantMap MZRInspirationCollectionViewController::filterOptionsForModule(const std::shared_ptr<MZRInspirationModule>&)
{
    return {};
}

double MZRInspirationCollectionViewController::heightForMorvinNextModule() const
{
    // The collapsed height wins over device and orientation. Expanded, a tablet gets 110 in
    // landscape and 128 in portrait, a phone 170 and 190.
    if (MZRUserSettings().dovavurazuModuleCollapsed())
        return 64.0;
    const bool landscape = MZRUtils::isInLandscapeOrientation();
    if (isPad())
        return landscape ? 110.0 : 128.0;
    return landscape ? 170.0 : 190.0;
}

bool MZRInspirationCollectionViewController::shouldShowActivityIndicator() const
{
    // Until the first set-up has ended the page is waiting in any case; after that, only a running
    // reload of the configuration counts.
    return m_initialLoadingFinished ? m_isReloadingInspiration : true;
}

bool MZRInspirationCollectionViewController::haveFavoritesChanged() const
{
    const QDateTime modified = MZRFavorites().mzr_lastFavoritesModificationDate();
    // Without a valid modification date there is nothing to compare, and the favourites count as
    // unchanged.
    return modified.isValid() && modified > m_lastReloadDate;
}

// --- Loading

bool MZRInspirationCollectionViewController::isSettled()
{
    // Settled means three things at once: the set-up has ended, no configuration reload runs and
    // no module waits for its answer. The carousels are asked separately below because they load
    // inside their cells.
    if (!m_initialLoadingFinished || m_isReloadingInspiration || !m_currentlyLoadingModules.isEmpty())
        return false;
    const ModuleList modules = bookInspirationModules();
    for (qsizetype section = 0; section < qsizetype(modules.size()); ++section) {
        if (modules[std::size_t(section)]->type() != MZRInspirationModuleTypeCarousel)
            continue;
        auto* cell = qobject_cast<MZRCarouselCollectionViewCell*>(
            collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, section)));
        // A carousel that is scrolled off screen has no cell and does not hold the page back.
        if (cell && cell->isLoading())
            return false;
    }
    return true;
}

// Called wherever a load ends, and checks the whole page each time. loadingSettled can therefore
// be emitted more than once, and a listener has to cope with repeats.
void MZRInspirationCollectionViewController::reportIfSettled()
{
    // After the section's reload has placed its cells (a carousel starts loading there).
    platform::dispatchMainAsync([self = QPointer(this)] {
        if (self && self->isSettled())
            Q_EMIT self->loadingSettled();
    });
}

void MZRInspirationCollectionViewController::resetInspirationData()
{
    // Favourites changed since the last load make the configuration out of date. It is emptied,
    // and the flag makes loadUnloadedData fetch it again instead of merely filling in modules.
    // Before the first set-up has ended this is left to that set-up's notice.
    if (m_initialLoadingFinished && haveFavoritesChanged()) {
        if (const auto bootstrap = MZRBootstrap::applicationBootstrap())
            bootstrap->setInspirationConfigurations({});
        m_needsInspirationReload = true;
    }
    // A reload that ends quickly shows no spinner at all.
    MZRUtils::performBlockAfterDelay(
        [self = QPointer(this)] {
            // The state is asked when the delay is over, not when it starts: a reload that has
            // finished by then has cleared m_isReloadingInspiration, and no spinner appears.
            if (self && self->shouldShowActivityIndicator())
                mzr_showActivityIndicator(*self);
        },
        kActivityIndicatorDelay);
    reloadData();
    // The flag is up just for this one call. loadUnloadedData reads it before it returns, so later
    // calls from a retry or an activation show the spinner at once.
    m_delaysActivityIndicator = true;
    loadUnloadedData();
    m_delaysActivityIndicator = false;
}

// Brings the page up to date in one of two ways. When the configuration is out of date it is
// reloaded and no module is asked for; otherwise each article module without data and each visible
// empty carousel is loaded. It may be called at any time, as modules already loaded or loading are
// passed over.
void MZRInspirationCollectionViewController::loadUnloadedData()
{
    if (m_needsInspirationReload) {
        // The reload under way ends with a reloadData of its own, so a second request would add
        // nothing.
        if (m_isReloadingInspiration)
            return;
        m_isReloadingInspiration = true;
        // On appearance the spinner waits: a quick reload shows none.
        if (!m_delaysActivityIndicator)
            mzr_showActivityIndicator(*this);
        MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion(
            [self = QPointer(this)](bool success, const platform::Error&) {
                if (!self)
                    return;
                // This marks the end of the request, not its success: m_needsInspirationReload is
                // cleared in updateViewAfterLoadingWithNotification, when a notice of a good load
                // arrives. After a failure it stays set and the next call tries again.
                self->m_isReloadingInspiration = false;
                mzr_hideActivityIndicator(*self);
                // The banner takes the place of every alert: after a failure the failure's
                // alert with its retry stays.
                if (success && self->hasData())
                    self->showFloatingAlertForLoginState();
                self->reloadData();
                self->reportIfSettled();
            });
        return;
    }
    // The page stays empty until the set-up has ended.
    if (!m_initialLoadingFinished)
        return;

    // One row of the longer side: turning the device shows more without asking again.
    QSizeF windowSize = view()->bounds().size();
    if (const platform::ui::Window* window = platform::ui::Window::keyWindow())
        windowSize = window->bounds().size();
    // On a page of 768 by 1024 the number is worked out for 1024. At least one article is
    // requested even when no cell fits the width.
    const unsigned k = std::max(1u, numberOfArticleCellsInRowForWidth(std::max(windowSize.width(), windowSize.height())));

    const ModuleList modules = bookInspirationModules();
    // The position in the module list is the section number, which the completions later use to
    // redraw the right section.
    for (qsizetype section = 0; section < qsizetype(modules.size()); ++section) {
        const auto& module = modules[std::size_t(section)];
        if (module->type() == MZRInspirationModuleTypeCarousel) {
            // A carousel on screen whose wheel came back empty tries again.
            auto* cell = qobject_cast<MZRCarouselCollectionViewCell*>(
                collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, section)));
            if (cell && cell->coverWheelView()->itemCount() == 0)
                cell->prepareWithObject(QVariant::fromValue(module));
        } else if (!isDataLoadedForSection(section)) {
            loadDataForModule(module, section, k);
        }
    }
    if (m_initialLoadingFinished) {
        showFloatingAlertForLoginState();
        // Draws the sections once more with their new state, so that modules now loading show the
        // activity cell.
        reloadData();
    }
}

void MZRInspirationCollectionViewController::storeContent(const std::shared_ptr<MZRInspirationModule>& module,
                                                          const Articles& articles)
{
    if (articles.empty())
        return;
    // A late answer for a module of a replaced configuration belongs to nothing shown.
    const ModuleList modules = bookInspirationModules();
    // Modules are compared by pointer, so a module of a newly loaded configuration is a different
    // one even if it describes the same content.
    if (std::find(modules.cbegin(), modules.cend(), module) == modules.cend())
        return;
    m_subModuleData.insert(module->serialId(), articles);
}

void MZRInspirationCollectionViewController::reloadSectionOfModule(const std::shared_ptr<MZRInspirationModule>& module,
                                                                   qsizetype section)
{
    Q_UNUSED(module);
    CollectionView* collection = collectionView();
    // The section number dates from the time of the request; a shorter list shown since then would
    // make it point past the end.
    if (section < collection->numberOfSections())
        collection->reloadSections({section});
}

void MZRInspirationCollectionViewController::retryLoadingModule(const std::shared_ptr<MZRInspirationModule>& module)
{
    // Loading has to start before the section is redrawn. It marks the module as loading, and
    // without that mark the section would show the failure cell again. The call also picks up
    // other modules that still lack data.
    loadUnloadedData();
    // The section shows its spinner while the module loads.
    const ModuleList modules = bookInspirationModules();
    const auto found = std::find(modules.begin(), modules.end(), module);
    // A configuration replaced in the meantime no longer holds this module, and then there is no
    // section to redraw.
    if (found != modules.end())
        reloadSectionOfModule(module, qsizetype(found - modules.begin()));
}

// Starts the request for one article module and notes its key in m_currentlyLoadingModules until
// the answer comes. A second call meanwhile returns at once, so a module has one request under way
// at a time. Completions hold a QPointer and give up when the page is gone.
void MZRInspirationCollectionViewController::loadDataForModule(const std::shared_ptr<MZRInspirationModule>& module,
                                                               qsizetype section, unsigned maxNumberOfItems)
{
    if (!module || isModuleLoading(module))
        return;
    const quint64 key = module->serialId();
    QPointer<MZRInspirationCollectionViewController> self(this);
    switch (module->type()) {
    case MZRInspirationModuleTypeReviews: {
        const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module);
        if (!reviews)
            return;
        // The key goes in before the request, so that a completion finds it to remove however
        // early it runs.
        m_currentlyLoadingModules.insert(key);
        MZRBackendService::booksellerReviewsWithURL(
            reviews->url(), 0,
            [self, module, section, key](const Articles& articles, const std::shared_ptr<MZRPagingInfo>&, const platform::Error& error) {
                if (!self)
                    return;
                // Removed before the section is redrawn, since the cells read the loading state to
                // choose between spinner, failure and articles.
                self->m_currentlyLoadingModules.remove(key);
                if (!articles.empty()) {
                    self->storeContent(module, articles);
                    // With articles stored, this replaces the activity cell with the article
                    // cells.
                    self->reloadSectionOfModule(module, section);
                } else {
                    MZR_LOG_ERROR(QStringLiteral("Could not load reviewed articles: %1").arg(error.localizedDescription()));
                }
                self->reportIfSettled();
            });
        break;
    }
    case MZRInspirationModuleTypeFavoriteBookseller: {
        const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module);
        if (!reviews)
            return;
        m_currentlyLoadingModules.insert(key);
        // One answer brings the reviewer and the articles, and has three outcomes besides success:
        // the bookseller does not exist, exists without reviews, or could not be loaded.
        reviews->loadReviewerWithCompletion([self, module, section, key](const std::shared_ptr<MZRReviewer>& reviewer,
                                                                         const MZRShopArticleList& articles,
                                                                         const platform::Error& error) {
            if (!self)
                return;
            self->m_currentlyLoadingModules.remove(key);
            // Only a definite answer says the bookseller is gone; a failure may pass.
            const bool notFound = !reviewer && (!error || isNotFoundError(error));
            // No reviewer with a 404, or with no error at all, marks the favourite as gone; no
            // reviewer after a timeout removes the mark, and the cell then offers a retry.
            if (notFound)
                self->m_notFoundFavoriteModules.insert(key);
            else
                self->m_notFoundFavoriteModules.remove(key);
            // A bookseller who has reviewed nothing yet is no failure: a retry would bring
            // the same.
            if (reviewer && !error && articles.empty())
                self->m_emptyFavoriteModules.insert(key);
            else
                self->m_emptyFavoriteModules.remove(key);
            // Reads the empty mark set just above, so a bookseller without reviews is not logged
            // as an error.
            if (!articles.empty())
                self->storeContent(module, Articles(articles.begin(), articles.end()));
            else if (!self->m_emptyFavoriteModules.contains(key))
                MZR_LOG_ERROR(QStringLiteral("Could not load reviewed articles"));
            // Runs after a failure too, because the spinner has to give way to the failure cell.
            self->reloadSectionOfModule(module, section);
            self->reportIfSettled();
        });
        break;
    }
    case MZRInspirationModuleTypeArticles: {
        if (module->subElements().empty())
            return;
        // The first sub-element alone decides the category; further ones are not looked at.
        const QString categoryId = module->subElements().front()->navigationsId().toString();
        m_currentlyLoadingModules.insert(key);
        // The limit is the number of cells in one row of the longer screen side, as worked out in
        // loadUnloadedData.
        MZRBackendService::shopArticlesOfCategoryWithId(
            categoryId, int(maxNumberOfItems), sortOptionForModule(module), filterOptionsForModule(module),
            [self, module, section, key](const Articles& articles, const platform::Error& error) {
                if (!self)
                    return;
                // Cleared first, so that the redraw below no longer takes the module for one that
                // is loading.
                self->m_currentlyLoadingModules.remove(key);
                // A favourite category is gone only by a definite answer; a failure may pass.
                if (module->isFavoritesModule() && articles.empty() && (!error || isNotFoundError(error)))
                    self->m_notFoundFavoriteModules.insert(key);
                else
                    self->m_notFoundFavoriteModules.remove(key);
                if (!articles.empty())
                    self->storeContent(module, articles);
                else
                    MZR_LOG_ERROR(QStringLiteral("Could not load articles: %1").arg(error.localizedDescription()));
                // Redraws with or without articles: a favourites module that got none changes to
                // its failure cell here.
                self->reloadSectionOfModule(module, section);
                self->reportIfSettled();
            });
        break;
    }
    default:
        break;
    }
}

void MZRInspirationCollectionViewController::backendLoadingFinishedAction(const platform::Notification& notification)
{
    updateViewAfterLoadingWithNotification(notification);
}

void MZRInspirationCollectionViewController::inspirationDataLoadingFinishedAction(const platform::Notification& notification)
{
    // Before the set-up has ended this notice is ignored; the set-up's own notice is the one that
    // opens the page.
    if (m_initialLoadingFinished)
        updateViewAfterLoadingWithNotification(notification);
}

// Fetches the top categories that the Sortiment section lists. They are kept apart from the
// modules' articles, so they survive a reload of the configuration.
void MZRInspirationCollectionViewController::categoryTreeFinishedAction()
{
    MZRBackendService::subcategoriesOfCategory(
        MZRShopCategory::rootCategory(),
        [self = QPointer(this)](const std::vector<std::shared_ptr<MZRShopCategory>>& categories, const platform::Error&) {
            if (!self)
                return;
            self->m_mainCategories = categories;
            self->reloadData();
        });
}

// The one place where a finished set-up or configuration load changes the page's state. Success
// clears the stored articles and loads the modules anew, while a failed load keeps what is shown
// and offers a retry. Both ways end with a redraw and a check whether the page has settled.
void MZRInspirationCollectionViewController::updateViewAfterLoadingWithNotification(const platform::Notification& notification)
{
    mzr_hideActivityIndicator(*this);
    m_initialLoadingFinished = true;
    // A notice without an error yields a default-constructed Error, which takes the success path.
    const platform::Error error = notification.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
    const bool setUpOrLoadFailed = error && (error.code() == 1 || error.code() == 2);
    if (setUpOrLoadFailed) {
        // Makes the alert's retry, or the next appearance, ask for the configuration again and not
        // just for its modules.
        m_needsInspirationReload = true;
        showLoadFailureFloatingAlertForError(error);
    } else {
        // Another failure (a cart that did not download) leaves the configuration as
        // good as a success does: without loading, the modules would spin for ever.
        if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController())
            alerts->removeAllFloatingAlerts();
        showFloatingAlertForLoginState();
        m_needsInspirationReload = false;
        // For a replayed notice the time the set-up really ended is used. If it ended at 10:00, a
        // favourite changed at 10:05 and the page opened at 10:10, the date 10:00 lets
        // haveFavoritesChanged notice the change, while 10:10 would hide it.
        m_lastReloadDate = m_replayedSetupEnd.isValid() ? m_replayedSetupEnd : platform::Clock::current().now();
    }
    // Used once: the next notice is a live one and takes the clock's time.
    m_replayedSetupEnd = {};
    // A failure keeps the configuration shown, and with it what its modules loaded.
    if (!setUpOrLoadFailed) {
        // The stores go before the load below, because a module that still had articles would
        // count as loaded and not be asked for again.
        m_subModuleData.clear();
        m_emptyFavoriteModules.clear();
        // The set-up merged the favourites as they were then: a change made before this
        // page was made is not in its configuration.
        if (haveFavoritesChanged()) {
            if (const auto bootstrap = MZRBootstrap::applicationBootstrap())
                bootstrap->setInspirationConfigurations({});
            m_needsInspirationReload = true;
        }
        // Comes after the flags are final. It fills the modules, or fetches the configuration
        // again if the favourites turned out to be newer.
        loadUnloadedData();
    }
    reloadData();
    reportIfSettled();
}

void MZRInspirationCollectionViewController::showLoadFailureFloatingAlertForError(const platform::Error& error)
{
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    if (!alerts)
        return;
    const int code = int(error.code());
    // The alert's completion is called before the page is checked, so the alert is told even when
    // the page no longer exists.
    const GVKFloatingAlert alert = mzr_floatingAlertForLoadError(error, [self = QPointer(this), code](GVKFloatingAlertAction::Completion done) {
        if (done)
            done();
        if (!self)
            return;
        // Code 2 repeats the whole set-up. For code 1 loadUnloadedData is enough, because
        // m_needsInspirationReload was set along with the failure and leads it to fetch tree and
        // configuration.
        if (code == 2) {
            mzr_showActivityIndicator(*self);
            MZRBackendService::setupBackend();
        } else {
            self->loadUnloadedData();
        }
    });
    // The last failure's alert replaces the one shown, of the same kind too: the retry must
    // be the last failure's (a set-up again after a set-up that worked would do nothing).
    for (const GVKFloatingAlert& earlier : {mzr_offlineFloatingAlertWithRetryActionBlock({}), mzr_loadErrorFloatingAlertWithRetryActionBlock({})})
        alerts->removeFloatingAlertWithIdentifier(earlier.identifier());
    alerts->pushFloatingAlert(alert);
}

// --- Sections

void MZRInspirationCollectionViewController::reloadData()
{
    // Item counts and item sizes both read this number, so it has to be renewed before the
    // collection view asks for them.
    m_numberOfArticleCellsInRow = numberOfArticleCellsInRowForWidth(pageWidth());
    MZRBaseCollectionViewController::reloadData();
    inspirationLayout()->invalidateLayout();
}

void MZRInspirationCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // The strip of floating alerts sits in the top inset, the tab bar in the bottom one;
    // the bars are the screen's own business.
    double alerts = 0;
    if (GVKFloatingAlertsViewController* floatingAlerts = floatingAlertsViewController())
        alerts = floatingAlerts->view()->bounds().height();
    CollectionView* collection = collectionView();
    // The margins are left, top, right and bottom. The proposed top inset is dropped in favour of
    // the height of the alerts.
    collection->setContentInset(QMarginsF(0, alerts, 0, insets.bottom()));
    // An offset of 0 means the page stands at its top. With alerts 50 high it moves to -50, so
    // that the content starts below them; a page already scrolled stays where it is.
    if (collection->contentOffset().y() == 0)
        collection->setContentOffset(QPointF(0, -alerts));
}

qsizetype MZRInspirationCollectionViewController::numberOfSectionsInCollectionView(CollectionView&)
{
    // Modules may already be known before the set-up ends, but they stay hidden until then.
    return m_initialLoadingFinished ? qsizetype(bookInspirationModules().size()) : 0;
}

qsizetype MZRInspirationCollectionViewController::numberOfItemsInSection(CollectionView&, qsizetype section)
{
    const auto module = moduleAtSection(section);
    if (!module)
        return 0;
    switch (module->type()) {
    case MZRInspirationModuleTypeCarousel:
    case MZRInspirationModuleTypeAllFavorites:
    case MZRInspirationModuleTypeMorvinNext:
        return 1;
    case MZRInspirationModuleTypeTitleOnly:
        // On a phone the bestsellers shrink to a single row: five sub-elements give 1, none gives
        // 0. cellForItemAtIndexPath gives that row a general title.
        if (module->identifier() == kMZRInspirationModuleIdentifierBestseller && !isPad())
            return std::min<qsizetype>(1, qsizetype(module->subElements().size()));
        return qsizetype(module->subElements().size());
    case MZRInspirationModuleTypeReviews:
    case MZRInspirationModuleTypeFavoriteBookseller:
    case MZRInspirationModuleTypeArticles: {
        // A bookseller without reviews keeps the header and shows no cell, neither spinner nor
        // failure.
        if (m_emptyFavoriteModules.contains(module->serialId()))
            return 0;
        // No cell fits a row: one is shown all the same.
        const qsizetype shown = std::min<qsizetype>(qsizetype(subModuleDataForModule(module).size()),
                                                    qsizetype(std::max(1u, m_numberOfArticleCellsInRow)));
        // At most one row is shown: 20 articles with 6 to a row give 6. No articles still give 1,
        // the place for the activity or failure cell.
        return std::max<qsizetype>(1, shown);
    }
    case MZRInspirationModuleTypeCategoryCollection:
        return qsizetype(module->subElements().size());
    case MZRInspirationModuleTypeSortiment:
        return qsizetype(m_mainCategories.size());
    default:
        return 0;
    }
}

// Picks one of three kinds of cell: the failure cell for a favourites module whose load failed,
// the activity cell for other missing data, or the module's own cell. The last is wired to this
// page first and given its object afterwards.
platform::ui::CollectionViewCell* MZRInspirationCollectionViewController::cellForItemAtIndexPath(CollectionView& collection,
                                                                                                 const IndexPath& indexPath)
{
    const qsizetype section = indexPath.section();
    const qsizetype item = indexPath.item();
    const auto module = moduleAtSection(section);
    // No module: the configurations went with a new bootstrap document and the list is not
    // reloaded yet.
    if (!module || !isDataLoadedForSection(section)) {
        if (hasLoadingDataFailedForFavoritesModule(module)) {
            auto* cell = static_cast<MZRInspirationModuleNotFoundCell*>(
                collection.dequeueReusableCellWithReuseIdentifier(MZRInspirationModuleNotFoundCell::kReuseIdentifier, indexPath));
            // Only a definite answer says the favourite is gone; else its load failed and may
            // be tried again.
            const bool notFound = isFavoriteNotFound(module) && MZRBackendService::isInternetAvailable();
            cell->titleLabel()->setText(platform::localizedString(notFound ? QStringLiteral("inspiration_favorite_not_found")
                                                                           : QStringLiteral("inspiration_favorite_could_not_load")));
            cell->setShowsRetry(!notFound);
            platform::ui::Button* retry = cell->retryButton();
            // Cells are reused and a lambda cannot be connected uniquely, so the old connection is
            // cut first. Otherwise one tap would also retry the modules this cell stood for
            // earlier.
            disconnect(retry, &platform::ui::Button::tapped, this, nullptr);
            connect(retry, &platform::ui::Button::tapped, this, [this, module] { retryLoadingModule(module); });
            return cell;
        }
        return collection.dequeueReusableCellWithReuseIdentifier(MZRInspirationModuleActivityIndicatorCell::kReuseIdentifier,
                                                                 indexPath);
    }
    const quint64 type = module->type();
    platform::ui::CollectionViewCell* cell
        = collection.dequeueReusableCellWithReuseIdentifier(cellReuseIdentifierForModuleType(type), indexPath);
    QVariant object;
    switch (type) {
    case MZRInspirationModuleTypeCarousel:
        object = QVariant::fromValue(module);
        if (auto* carousel = qobject_cast<MZRCarouselCollectionViewCell*>(cell)) {
            // Delegate and signal are connected before prepareWithObject below, so a change of
            // items during that call is not missed.
            carousel->coverWheelView()->setDelegate(this);
            // Each new set of covers checks again whether the page has settled. The unique
            // connection keeps a reused cell from reporting several times for one change.
            connect(carousel->coverWheelView(), &MZRCoverWheelView::itemsChanged, this,
                    &MZRInspirationCollectionViewController::reportIfSettled, Qt::UniqueConnection);
        }
        break;
    case MZRInspirationModuleTypeTitleOnly:
    case MZRInspirationModuleTypeCategoryCollection:
        // The list can be shorter than when the items were counted; the object then stays an
        // invalid QVariant instead of an access past the end.
        if (item < qsizetype(module->subElements().size()))
            object = QVariant::fromValue(module->subElements()[std::size_t(item)]);
        break;
    case MZRInspirationModuleTypeReviews:
    case MZRInspirationModuleTypeFavoriteBookseller:
    case MZRInspirationModuleTypeArticles: {
        const Articles articles = subModuleDataForModule(module);
        // A placeholder row can become a real one between counting and drawing, so the index is
        // checked against the articles stored now.
        if (item < qsizetype(articles.size()))
            object = QVariant::fromValue(articles[std::size_t(item)]);
        if (auto* bookseller = qobject_cast<MZRBooksellerCollectionViewCell*>(cell))
            bookseller->booksellerView()->setDelegate(this);
        break;
    }
    case MZRInspirationModuleTypeSortiment:
        if (item < qsizetype(m_mainCategories.size()))
            object = QVariant::fromValue(m_mainCategories[std::size_t(item)]);
        break;
    case MZRInspirationModuleTypeAllFavorites:
        if (auto* allFavorites = qobject_cast<MZRAllFavoritesButtonCollectionViewCell*>(cell)) {
            platform::ui::Button* button = allFavorites->actionButton();
            button->setTitle(platform::localizedString(module->identifier() == kMZRInspirationModuleIdentifierAllFavoritesBookseller
                                                           ? QStringLiteral("inspiration_all_my_booksellers")
                                                           : QStringLiteral("inspiration_all_my_favorites")));
            // The tag carries the section number to showAllFavoritesAction, which receives nothing
            // but the button.
            button->setTag(int(section));
            // A reused cell keeps one action.
            disconnect(button, &platform::ui::Button::tapped, this, nullptr);
            connect(button, &platform::ui::Button::tapped, this, [this, button] { showAllFavoritesAction(button); });
        }
        break;
    case MZRInspirationModuleTypeMorvinNext:
        if (auto* teaser = qobject_cast<MZRMorvinNextTeaserCollectionViewCell*>(cell)) {
            // Remembered so that the destructor can detach the search bar from this page.
            m_morvinNextTeaserCell = teaser;
            const std::pair<platform::ui::Button*, void (MZRInspirationCollectionViewController::*)()> actions[] = {
                {teaser->actionButton(), &MZRInspirationCollectionViewController::showMorvinNextSearch},
                {teaser->collapseButton(), &MZRInspirationCollectionViewController::toggleMorvinNextModule},
                {teaser->scannerButton(), &MZRInspirationCollectionViewController::showMorvinNextScanner},
                {teaser->helpButton(), &MZRInspirationCollectionViewController::showMorvinNextHelp},
            };
            // The four buttons share one pattern: drop what a reused cell was connected to, then
            // connect afresh, so that one tap runs one action.
            for (const auto& [button, action] : actions) {
                disconnect(button, &platform::ui::Button::tapped, this, nullptr);
                connect(button, &platform::ui::Button::tapped, this, action);
            }
            const MZRUserSettings settings;
            // Collapsed state and last search term come from the user settings each time, so they
            // survive the reuse of the cell. The height in heightForMorvinNextModule follows the
            // same setting.
            teaser->setCollapsed(settings.dovavurazuModuleCollapsed());
            teaser->searchBar()->setText(settings.lastMorvinNextSearchTerm());
            teaser->searchBar()->setDelegate(this);
        }
        break;
    default:
        break;
    }
    // Module types that set no object above pass an invalid QVariant.
    if (auto* prepared = dynamic_cast<MZRCollectionViewCell*>(cell))
        prepared->prepareWithObject(object);
    // Runs after prepareWithObject, so that the general bestseller title replaces whatever text
    // the cell took from its object.
    if (auto* tableItem = qobject_cast<MZRTableItemCollectionViewCell*>(cell)) {
        tableItem->setOutlineOption(type == MZRInspirationModuleTypeTitleOnly
                                        ? MZRSeparatorCollectionViewCell::OutlineTop | MZRSeparatorCollectionViewCell::OutlineBottom
                                        : MZRSeparatorCollectionViewCell::OutlineBottom);
        tableItem->setInsets(QMarginsF(0, 0, 4.0, 0));
        if (module->identifier() == kMZRInspirationModuleIdentifierBestseller && !isPad())
            tableItem->textLabel()->setText(platform::localizedString(QStringLiteral("inspiration_bestseller_default_title")));
    }
    return cell;
}

std::optional<QSizeF> MZRInspirationCollectionViewController::sizeForItemAtIndexPath(CollectionView& collection,
                                                                                      platform::ui::CollectionViewLayout&,
                                                                                      const IndexPath& indexPath)
{
    const auto module = moduleAtSection(indexPath.section());
    if (!module)
        return QSizeF();
    const double W = pageWidth();
    const double m = m_contentMarginLeftRight;
    // The same minimum of one as in numberOfItemsInSection; it also keeps the divisions below from
    // dividing by zero.
    const unsigned n = std::max(1u, m_numberOfArticleCellsInRow);
    const bool pad = isPad();
    // Shares the width among c columns with gaps of 8 between them. With W 768, m 10 and two
    // columns this is (768 - 20 - 8) / 2 = 370. Rounding down keeps the row from growing wider
    // than the page.
    const auto columns = [&](int c) { return std::floor((W - 2 * m - (c - 1) * 8.0) / c); };
    QSizeF size;
    switch (module->type()) {
    case MZRInspirationModuleTypeCarousel:
        size = QSizeF(W, pad ? 300.0 : 175.0);
        break;
    case MZRInspirationModuleTypeTitleOnly:
    case MZRInspirationModuleTypeCategoryCollection:
        size = QSizeF(columns(pad ? 2 : 1), 44.0);
        break;
    case MZRInspirationModuleTypeSortiment:
        size = QSizeF(columns(pad ? 3 : 2), 44.0);
        break;
    case MZRInspirationModuleTypeReviews:
        // Article cells stand without gaps and stretch to fill the row: 748 shared by 6 gives 124
        // after rounding down.
        size = QSizeF(std::floor((W - 2 * m) / n), MZRBooksellerCollectionViewCell::defaultCellSize().height());
        break;
    case MZRInspirationModuleTypeFavoriteBookseller:
    case MZRInspirationModuleTypeArticles:
        size = QSizeF(std::floor((W - 2 * m) / n), MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeBooks).height());
        break;
    case MZRInspirationModuleTypeAllFavorites:
        size = pad ? QSizeF(kAllFavoritesButtonWidthPad, 56.0) : QSizeF(W, 56.0);
        break;
    case MZRInspirationModuleTypeMorvinNext:
        size = QSizeF(W, heightForMorvinNextModule());
        break;
    default:
        return QSizeF();
    }
    // A placeholder takes the full width. While loading it keeps the height of the later cells, so
    // the page does not jump when the articles come; a failure needs just a 44 high line.
    if (!isDataLoadedForSection(indexPath.section()))
        size = QSizeF(collection.frame().width(), hasLoadingDataFailedForFavoritesModule(module) ? 44.0 : size.height());
    return size;
}

std::optional<QMarginsF> MZRInspirationCollectionViewController::insetForSectionAtIndex(CollectionView&,
                                                                                        platform::ui::CollectionViewLayout&,
                                                                                        qsizetype section)
{
    const double m = m_contentMarginLeftRight;
    QMarginsF inset(m, 0, m, 15.0); // left, top, right, bottom
    const auto module = moduleAtSection(section);
    if (!module)
        return inset;
    switch (module->type()) {
    case MZRInspirationModuleTypeFavoriteBookseller:
    case MZRInspirationModuleTypeArticles:
        inset.setTop(10.0);
        // A favourites module leaves no space below itself, so the next section follows directly.
        inset.setBottom(module->isFavoritesModule() ? 0 : 15.0);
        break;
    case MZRInspirationModuleTypeAllFavorites:
        if (isPad()) {
            // Centres the fixed-width button: a view 768 wide gets (768 - 360) / 2 = 204 on each
            // side.
            const double x = (view()->bounds().width() - kAllFavoritesButtonWidthPad) / 2;
            inset = QMarginsF(x, 3.0, x, 20.0);
        } else {
            inset.setBottom(10.0);
        }
        break;
    case MZRInspirationModuleTypeGroupHeader:
        inset.setBottom(0);
        break;
    case MZRInspirationModuleTypeMorvinNext:
        // The teaser's item is as wide as the page, so side margins would leave too little room
        // for it.
        inset.setLeft(0);
        inset.setRight(0);
        break;
    default:
        break;
    }
    return inset;
}

std::optional<double> MZRInspirationCollectionViewController::minimumInteritemSpacingForSectionAtIndex(
    CollectionView&, platform::ui::CollectionViewLayout&, qsizetype section)
{
    const auto module = moduleAtSection(section);
    const quint64 type = module ? module->type() : 0;
    // The 8 is the gap that sizeForItemAtIndexPath subtracts between columns; with a different
    // value the columns would no longer fill the row as planned. Article cells get 0, as their
    // width is worked out without gaps.
    if (type == MZRInspirationModuleTypeTitleOnly || type == MZRInspirationModuleTypeSortiment
        || (type == MZRInspirationModuleTypeCategoryCollection && isPad()))
        return 8.0;
    return 0.0;
}

std::optional<QSizeF> MZRInspirationCollectionViewController::referenceSizeForHeaderInSection(
    CollectionView&, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    // The cast needs a flow layout, which the page's own layout is. The width is the reference
    // width set in viewDidLoad.
    const double width = static_cast<platform::ui::CollectionViewFlowLayout&>(layout).headerReferenceSize().width();
    const auto module = moduleAtSection(section);
    const quint64 type = module ? module->type() : 0;
    switch (type) {
    case MZRInspirationModuleTypeTitleOnly:
    case MZRInspirationModuleTypeAllFavorites:
    case MZRInspirationModuleTypeMorvinNext:
        // An empty size means no header for these sections.
        return QSizeF();
    case MZRInspirationModuleTypeReviews:
    case MZRInspirationModuleTypeFavoriteBookseller:
        return QSizeF(width, 56.0);
    case MZRInspirationModuleTypeArticles:
        // Reached only for an existing module: a missing one has type 0 and ends in the default
        // case, so module can be used without a check.
        return QSizeF(width, module->isFavoritesModule() ? 40.0 : 44.0);
    default:
        return QSizeF(width, hasData() ? 44.0 : 0);
    }
}
