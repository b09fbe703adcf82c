// What the user touches on the inspiration page: headers, items, covers, avatars, the
// banners, the graph teaser and the graph's search.

#include "MZRInspirationCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertAction.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAllFavoritesCollectionViewController.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBackendService.h"
#include "MZRBaseInspirationCategoryDetailViewController.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRArticleReview.h"
#include "MZRBestsellerCategoriesTableViewController.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBestsellerCategoryDetailViewController.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRBooksellerReviewsCollectionViewDataSource.h"
#include "MZRBooksellerReviewsContainerViewController_iPad.h"
#include "MZRBooksellerReviewsViewController.h"
#include "MZRCurrentRecommendationsCategoriesTableViewController.h"
#include "MZRCurrentRecommendationsCategoryDetailViewController_iPad.h"
#include "MZRFavorite.h"
#include "MZRInspirationDetailPagesDataSource.h"
#include "MZRInspirationModuleCarousel.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRLoginTableViewController.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZRMorvinNextTeaserCollectionViewCell.h"
#include "MZRNavigationBarItems.h"
#include "MZRNextGraphViewController.h"
#include "MZRNextHelpViewController.h"
#include "MZRNextScanViewController.h"
#include "MZRNotImplemented.h"
#include "MZRRemoveFavoriteViewController.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRToastView.h"
#include "MZRUsageEventReporter.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewController.h"
#include "MZRWebShopCategoryDetailViewController_iPad.h"
#include "MZRWebShopCategorySideMenuTableViewController_iPad.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "net/HTTPRequestJob.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/TabBarController.h"

using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

constexpr double kTeaserToggleDuration = 0.3;

// The pending positioning of the article pages: one at a time for the whole app.
struct ArticlePagePositioning {
    // Zero stands for no observer: stopArticlePagePositioning tests it before it unregisters
    // anything, and resets the whole struct to this state afterwards.
    platform::NotificationCenter::ObserverId observer = 0;
    // A QPointer, because the user can leave the pages while their list still loads. Once the
    // pager is destroyed this reads as null, and the next load notice ends the positioning instead
    // of touching a dead screen.
    QPointer<platform::ui::ViewController> pager;
};
// The static lives as long as the app, and its address is also handed to the notification centre
// when the observer is added. Ending a positioning therefore empties the struct in place and keeps
// the object itself.
ArticlePagePositioning& pendingPositioning()
{
    static ArticlePagePositioning positioning;
    return positioning;
}

// Takes over the screen: it goes to the navigation controller, or is deleted at once when the page
// has none. Set the screen up completely before calling this, and do not use the pointer
// afterwards.
void push(platform::ui::ViewController& page, platform::ui::ViewController* screen)
{
    if (platform::ui::NavigationController* navigation = page.navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void postNotImplemented(const QString& title)
{
    platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                       {{QStringLiteral("title"), title}});
}

// Turns an empty map into "no filters given". The category screens apply filters just when the
// optional holds a value, so an empty map would otherwise overwrite what their data source starts
// with.
std::optional<QVariantMap> optionalFilters(const QVariantMap& filters)
{
    return filters.isEmpty() ? std::nullopt : std::optional<QVariantMap>(filters);
}

// Reads the HTTP status from the error's user info. An error without that key, such as one from a
// lost connection, converts to 0 and so does not count as not found; nor does a 500.
bool isNotFoundAnswer(const platform::Error& error)
{
    return error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404;
}

} // namespace

// --- Headers

platform::ui::CollectionReusableView* MZRInspirationCollectionViewController::viewForSupplementaryElementOfKind(
    CollectionView& collection, const QString& kind, const IndexPath& indexPath)
{
    if (kind != CollectionView::elementKindSectionHeader)
        return nullptr;
    const qsizetype section = indexPath.section();
    const auto module = moduleAtSection(section);
    // The type picks the reuse identifier, so a header made for reviews or a favourite bookseller
    // is not handed to an article section or the other way round. With no module for the section
    // the plain header is used.
    const bool reviews = module
        && (module->type() == MZRInspirationModuleTypeReviews || module->type() == MZRInspirationModuleTypeFavoriteBookseller);
    // The cast is unchecked: both identifiers have to be registered with
    // MZRInspirationSectionHeaderView or a class derived from it.
    auto* header = static_cast<MZRInspirationSectionHeaderView*>(collection.dequeueReusableSupplementaryViewOfKind(
        kind, reviews ? QStringLiteral("MZRInspirationBooksellerFavoriteSectionHeaderView")
                      : QStringLiteral("MZRInspirationSectionHeaderView"),
        indexPath));
    // A reused header still carries the text and button state of its former section. Title,
    // visibility and button text are therefore reset first, and prepareWithModule comes after, so
    // that what it sets for this module is not wiped again.
    header->titleLabel()->setText(QString());
    platform::ui::Button* button = header->actionButton();
    button->setHidden(true);
    button->setTitle(platform::localizedString(hasLoadingDataFailedForFavoritesModule(module)
                                                   ? QStringLiteral("inspiration_info_button")
                                                   : QStringLiteral("generic_more_text")));
    header->prepareWithModule(module);
    // The tag is the button's link back to its module: headerActionButtonPressed and
    // showAllFavoritesAction both pass it to moduleAtSection. It holds the section as it was when
    // the header was prepared, so a change in the order of sections needs the headers prepared
    // anew.
    button->setTag(int(section));
    // A reused header keeps one action.
    disconnect(button, &platform::ui::Button::tapped, this, nullptr);
    // The raw button pointer in the lambda is sound because Qt drops the connection when either
    // the button or the page is destroyed.
    connect(button, &platform::ui::Button::tapped, this, [this, button] { headerActionButtonPressed(button); });
    header->borderBottom()->setHidden(module && module->identifier() == QStringLiteral("group_categories"));
    return header;
}

// Finds the module from the button's tag at the moment of the tap and chooses the screen by module
// type. If the section has gone in the meantime, moduleAtSection yields nothing and the tap is
// ignored.
void MZRInspirationCollectionViewController::headerActionButtonPressed(platform::ui::Button* button)
{
    if (!button)
        return;
    const auto module = moduleAtSection(button->tag());
    if (!module)
        return;
    switch (module->type()) {
    case MZRInspirationModuleTypeCarousel:
        // The navigation id belongs to the carousel subclass, hence the cast. A module that
        // reports the carousel type but is of another class opens nothing.
        if (const auto carousel = std::dynamic_pointer_cast<MZRInspirationModuleCarousel>(module))
            showCategoryWithId(carousel->navigationsId(), module->title(), QString(), std::nullopt, false, MZRShopTypeBooks);
        break;
    case MZRInspirationModuleTypeTitleOnly:
    case MZRInspirationModuleTypeCategoryCollection:
    case MZRInspirationModuleTypeSortiment:
        postNotImplemented(QStringLiteral("Mehr anzeigen"));
        break;
    case MZRInspirationModuleTypeReviews:
        if (const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module))
            showAllReviewsWithURLString(reviews->url());
        break;
    case MZRInspirationModuleTypeFavoriteBookseller:
        // The only branch that hands over the whole module, since the check needs its load state
        // and may store a reviewer in it. The profile opens later, from the backend's answer, not
        // within this call.
        checkFavoriteBookseller(button, module);
        break;
    case MZRInspirationModuleTypeArticles: {
        // An article module is described by its first sub-element, which supplies the category id
        // and title. Further sub-elements are not looked at here, and a missing or null first one
        // ends the tap.
        if (module->subElements().empty() || !module->subElements().front())
            break;
        const auto& element = module->subElements().front();
        // Favourites are tested first because their category may be gone: they pass through an
        // existence check and keep the module's own shop type. The other article modules open
        // directly, with recommendations going to their own screens and the rest forced to the
        // books shop.
        if (module->isFavoritesModule())
            showFavoriteFromButton(button, element->navigationsId(), element->title(), sortOptionForModule(module),
                                   optionalFilters(filterOptionsForModule(module)), MZRShopType(module->shopType()));
        else if (module->identifier() == QStringLiteral("modul_recommendations"))
            showRecommendationsWithSubElement(element);
        else
            showCategoryWithId(element->navigationsId(), element->title(), sortOptionForModule(module),
                               optionalFilters(filterOptionsForModule(module)), false, MZRShopTypeBooks);
        break;
    }
    default:
        break;
    }
}

bool MZRInspirationCollectionViewController::isFavoriteBooksellerNotFound(const std::shared_ptr<MZRInspirationModule>& module) const
{
    return module && module->type() == MZRInspirationModuleTypeFavoriteBookseller && isFavoriteNotFound(module);
}

bool MZRInspirationCollectionViewController::isFavoriteNotFound(const std::shared_ptr<MZRInspirationModule>& module) const
{
    // The set holds serial ids, not pointers, so a later module that happens to reuse an address
    // does not inherit the mark. A null module counts as not marked.
    return module && m_notFoundFavoriteModules.contains(module->serialId());
}

// Decides in steps what a tap on a bookseller's header does: nothing while the module loads, the
// remove screen if the load already found no such bookseller, and otherwise a fresh request whose
// answer opens the profile, the remove screen or a toast. The button must not be null;
// headerActionButtonPressed has checked it.
void MZRInspirationCollectionViewController::checkFavoriteBookseller(platform::ui::Button* button,
                                                                     const std::shared_ptr<MZRInspirationModule>& module)
{
    const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module);
    // While the module loads its answer decides; a tap then would judge too early.
    if (!reviews || isModuleLoading(module))
        return;
    // The load already said the backend does not know the bookseller.
    if (!reviews->reviewer() && isFavoriteBooksellerNotFound(module)) {
        askUserToDeleteFavoriteBooksellerWithId(reviews->reviewerId(), reviews->title());
        return;
    }
    // Disabled until the answer comes, so that repeated taps do not start several requests and
    // open the profile more than once.
    button->setEnabled(false);
    // Both the header's button and the page may be destroyed before the backend answers, so the
    // callback holds guarded pointers. The reviews module, by contrast, is kept alive by its
    // shared pointer.
    QPointer<platform::ui::Button> guardedButton(button);
    QPointer<MZRInspirationCollectionViewController> self(this);
    MZRBackendService::reviewerWithId(
        reviews->reviewerId(),
        [self, guardedButton, reviews](const std::shared_ptr<MZRReviewer>& reviewer, const MZRShopArticleList&,
                                       const platform::Error& error) {
            // Comes before the checks that may return early. Otherwise a user who left the page
            // and came back would find the button still disabled.
            if (guardedButton)
                guardedButton->setEnabled(true);
            // A page the user has left meanwhile opens nothing over where they went.
            if (!self || !self->isAppearing() || self->presentedViewController())
                return;
            if (reviewer) {
                // Stored in the module so that later taps profit too: the not-found shortcut above
                // is skipped once a reviewer is known, and didSelectItemAtIndexPath builds the
                // bookseller's article pages from it.
                reviews->setReviewer(reviewer);
                if (platform::ui::NavigationController* navigation = self->navigationController())
                    MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(reviewer, *navigation);
            } else if (!error || isNotFoundAnswer(error)) {
                // Reached by a 404 and also by an answer that has neither reviewer nor error. A
                // 500 or a broken connection goes to the toast instead, so a passing failure does
                // not lead to an offer to delete the favourite.
                self->askUserToDeleteFavoriteBooksellerWithId(reviews->reviewerId(), reviews->title());
            } else {
                showFailureToast(error);
            }
        });
}

// The text depends on whether the device is online at this moment, not on the error: offline gives
// the general offline toast, anything else the message that the favourite could not be checked.
void MZRInspirationCollectionViewController::showFailureToast(const platform::Error& error)
{
    Q_UNUSED(error);
    if (!MZRBackendService::isInternetAvailable())
        MZRToastView::presentGenericOfflineToast();
    else
        MZRToastView::presentAlertToastWithTitle(platform::localizedString(QStringLiteral("inspiration_favorite_check_failed")));
}

// --- Items

void MZRInspirationCollectionViewController::didSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath)
{
    const qsizetype section = indexPath.section();
    const qsizetype item = indexPath.item();
    const auto module = moduleAtSection(section);
    if (!module)
        return;
    const quint64 type = module->type();
    // A spinner or not-found cell stands for content that is not there.
    if ((type == MZRInspirationModuleTypeReviews || type == MZRInspirationModuleTypeFavoriteBookseller
         || type == MZRInspirationModuleTypeArticles)
        && !isDataLoadedForSection(section))
        return;
    const Articles articles = subModuleDataForModule(module);
    // Built in the order of the module's articles, so the tapped item's index is also its index in
    // this list. Each entry wraps the shared pointer, so the pages work on the same article
    // objects as the cells.
    QVariantList displayData;
    for (const auto& article : articles)
        displayData.append(QVariant::fromValue(article));

    switch (type) {
    case MZRInspirationModuleTypeTitleOnly:
    case MZRInspirationModuleTypeCategoryCollection: {
        // The bound is checked before the index is converted to an unsigned type. With three
        // sub-elements item 2 passes and item 3 returns; a null entry returns as well.
        if (item >= qsizetype(module->subElements().size()) || !module->subElements()[std::size_t(item)])
            return;
        const auto& element = module->subElements()[std::size_t(item)];
        // Bestsellers differ by device. The iPad opens the list that was tapped, while the phone
        // opens a menu of lists whichever item was tapped, so the element is not used there.
        if (module->identifier() == kMZRInspirationModuleIdentifierBestseller) {
            if (MZRUtils::isDeviceiPad()) {
                const auto category = MZRShopCategory::categoryWithIdAndName(element->navigationsId(), element->title());
                category->setForcedShopType(MZRShopTypeBooks);
                push(*this, MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category, true));
            } else {
                auto* lists = new MZRBestsellerCategoriesTableViewController(platform::ui::TableView::Style::Plain);
                lists->setTitle(platform::localizedString(QStringLiteral("bestseller_lists_title")));
                push(*this, lists);
            }
            return;
        }
        showCategoryWithId(element->navigationsId(), element->title(), QString(), std::nullopt, false, MZRShopTypeBooks);
        return;
    }
    case MZRInspirationModuleTypeReviews: {
        const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module);
        if (!reviews)
            return;
        // A new source for each tap, so no list or paging state is carried over from the article
        // tapped before. The member keeps it alive beyond this call, which matters because the
        // positioning holds it just weakly. The two cases below work the same way.
        m_detailReviewsPagesDataSource = std::make_shared<MZRBooksellerReviewsCollectionViewDataSource>();
        m_detailReviewsPagesDataSource->setDisplayData(displayData);
        m_detailReviewsPagesDataSource->setReviewsURL(QUrl(reviews->url()));
        // Loaded content shows at most its own count of items.
        const auto article = articles[std::size_t(item)];
        showArticleDetailPageWithDataSource(m_detailReviewsPagesDataSource, item, true);
        MZRUsageEventReporter::logCustomEvent(QStringLiteral("Inspiration Bookseller tipps"),
                                              {{QStringLiteral("Article"), article->titel()},
                                               {QStringLiteral("Article-ID"), article->artikelId().toString()}});
        return;
    }
    case MZRInspirationModuleTypeFavoriteBookseller: {
        const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module);
        if (!reviews)
            return;
        // The reviewer comes from the module, where the module's load or checkFavoriteBookseller
        // has put it. The pages' list is then fetched for that bookseller.
        m_detailBooksellerDataSource = std::make_shared<MZRBooksellerProfileReviewsCollectionViewDataSource>(reviews->reviewer());
        m_detailBooksellerDataSource->setDisplayData(displayData);
        showArticleDetailPageWithDataSource(m_detailBooksellerDataSource, item, true);
        return;
    }
    case MZRInspirationModuleTypeArticles: {
        if (module->subElements().empty() || !module->subElements().front())
            return;
        const auto& element = module->subElements().front();
        m_detailPagesDataSource = std::make_shared<MZRShopCategoryCollectionViewDataSource>(
            MZRShopCategory::categoryWithIdAndName(element->navigationsId(), element->title()));
        // Sort option and filters come from the same helpers as in headerActionButtonPressed. The
        // pages load their list again from the first page, and with other settings it would follow
        // a different order from the full list behind the header.
        m_detailPagesDataSource->setSortOption(sortOptionForModule(module));
        m_detailPagesDataSource->setFilterOptions(optionalFilters(filterOptionsForModule(module)));
        m_detailPagesDataSource->setDisplayData(displayData);
        showArticleDetailPageWithDataSource(m_detailPagesDataSource, item, true);
        return;
    }
    case MZRInspirationModuleTypeSortiment: {
        platform::ui::TabBarController* tabs = tabBarController();
        const auto& move = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
        // The shop tab is reached through a hook that may not be set, and the page may stand
        // outside a tab bar; either way the tap does nothing. The item indexes the main categories
        // directly, hence the bound.
        if (!tabs || !move || item >= qsizetype(m_mainCategories.size()))
            return;
        // Only the app's root tab bar knows the shop tab; another one answers no.
        move(*tabs, QStringLiteral("MZRWebShopViewController"),
             {{QStringLiteral("selectedCategory"), QVariant::fromValue(m_mainCategories[std::size_t(item)])}});
        return;
    }
    case MZRInspirationModuleTypeAllFavorites:
        return;
    case MZRInspirationModuleTypeMorvinNext:
        // While the teaser is open its own search bar starts the search, through
        // searchBarSearchButtonClicked. A tap on the cell itself counts just for the collapsed
        // form.
        if (m_morvinNextTeaserCell && m_morvinNextTeaserCell->isCollapsed())
            showMorvinNextSearch();
        return;
    default:
        postNotImplemented(QStringLiteral("Artikelauswahl"));
        return;
    }
}

// Here the module's identifier decides, not its type, because booksellers and categories each have
// their own "all favourites" entry. The section comes from the button's tag, as for the header
// buttons.
void MZRInspirationCollectionViewController::showAllFavoritesAction(platform::ui::Button* button)
{
    const auto module = button ? moduleAtSection(button->tag()) : nullptr;
    if (!module)
        return;
    if (module->identifier() == kMZRInspirationModuleIdentifierAllFavoritesBookseller)
        showAllFavoriteBooksellers();
    else if (module->identifier() == kMZRInspirationModuleIdentifierAllFavoritesCategory)
        showAllFavoriteCategories();
}

void MZRInspirationCollectionViewController::coverWheelViewDidSelectItem(MZRCoverWheelView& wheel,
                                                                          const std::shared_ptr<MZRShopArticle>& item)
{
    const auto items = wheel.items();
    if (!item || !items)
        return;
    // Collects the wheel's articles and looks for the tapped one in the same pass. The list's size
    // before appending is the current position: if the third article matches, two entries are
    // stored and the index becomes 2. Null entries are appended too, which keeps the positions in
    // step with the wheel.
    QVariantList displayData;
    qsizetype index = -1;
    for (const auto& article : *items) {
        // A copy at either end of the wheel stands for its article.
        if (index < 0 && article && (article == item || article->artikelId().toLongLong() == item->artikelId().toLongLong()))
            index = displayData.size();
        displayData.append(QVariant::fromValue(article));
    }
    if (index < 0)
        return;
    const auto& dataSource = coverWeelDetailPagesDataSource();
    // The wheel already has its complete list, so the pages are opened without the reload and
    // search that the module items need. One source serves all wheels of the page, and its list is
    // replaced on each tap.
    dataSource->setDisplayData(displayData);
    showArticleDetailPageWithDataSource(dataSource, index, false);
}

void MZRInspirationCollectionViewController::booksellerCellView(MZRBooksellerCellView&, const std::shared_ptr<MZRShopArticle>& article,
                                                                platform::ui::Button*)
{
    // The avatar belongs to the review the article is listed with. Without an article, a review or
    // a reviewer there is no profile to open, and the tap ends quietly.
    const auto review = article ? article->listedReview() : nullptr;
    if (!review)
        return;
    const auto reviewer = review->reviewer();
    if (platform::ui::NavigationController* navigation = navigationController(); navigation && reviewer)
        MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(reviewer, *navigation);
}

const std::shared_ptr<MZRInspirationDetailPagesDataSource>& MZRInspirationCollectionViewController::coverWeelDetailPagesDataSource()
{
    // Made on first use and then kept. The reference returned is to the member itself, so it is
    // valid for as long as the page exists.
    if (!m_coverWeelDetailPagesDataSource)
        m_coverWeelDetailPagesDataSource = std::make_shared<MZRInspirationDetailPagesDataSource>();
    return m_coverWeelDetailPagesDataSource;
}

// --- Screens the page opens

void MZRInspirationCollectionViewController::showCategoryWithId(const QVariant& categoryId, const QString& name,
                                                                const QString& sortOption,
                                                                const std::optional<QVariantMap>& filterOptions,
                                                                bool reloadWithoutFilterIfNoResults, MZRShopType shopType)
{
    // Builds the category, forces its shop type and opens the list screen for the device. An empty
    // sort option or absent filters leave the data source's own settings untouched; everything
    // else is set before the push, as the screen is handed over there.
    const auto category = MZRShopCategory::categoryWithIdAndName(categoryId, name);
    category->setForcedShopType(shopType);
    if (MZRUtils::isDeviceiPad()) {
        auto* container = new MZRWebShopCategoryDetailContainerViewController_iPad(category);
        MZRWebShopCategoryDetailViewController_iPad* list = container->categoryDetailViewController();
        list->dataSource()->setShouldReloadWithoutFilterIfNoResults(reloadWithoutFilterIfNoResults);
        if (!sortOption.isEmpty()) {
            // On the iPad the sort option is held in two places, the side menu and the data
            // source. Both are set, as otherwise the menu's button would show one order while the
            // list is loaded in another.
            list->sideMenuTableViewController()->setActiveSortOptionParameterValue(sortOption);
            list->sideMenuTableViewController()->updateSortOptionsButton();
            list->dataSource()->setSortOption(sortOption);
        }
        if (filterOptions)
            list->dataSource()->setFilterOptions(filterOptions);
        push(*this, container);
        return;
    }
    auto* list = new MZRWebShopCategoryDetailViewController(category, MZRShopTypeBooks);
    list->categoryDataSource()->setShouldReloadWithoutFilterIfNoResults(reloadWithoutFilterIfNoResults);
    if (!sortOption.isEmpty())
        list->categoryDataSource()->setSortOption(sortOption);
    if (filterOptions)
        list->categoryDataSource()->setFilterOptions(filterOptions);
    push(*this, list);
}

void MZRInspirationCollectionViewController::showFavoriteFromButton(platform::ui::Button* button, const QVariant& categoryId,
                                                                    const QString& name, const QString& sortOption,
                                                                    const std::optional<QVariantMap>& filterOptions,
                                                                    MZRShopType shopType)
{
    // Unlike in checkFavoriteBookseller the button may be null here, so callers without one can
    // use this method. If there is one, it stays disabled until the check has answered.
    if (button)
        button->setEnabled(false);
    QPointer<platform::ui::Button> guardedButton(button);
    QPointer<MZRInspirationCollectionViewController> self(this);
    MZRBackendService::checkIfExistsCategoryWithId(
        categoryId.toString(),
        [self, guardedButton, categoryId, name, sortOption, filterOptions, shopType](bool exists, const platform::Error& error) {
            if (guardedButton)
                guardedButton->setEnabled(true);
            // The answer is dropped when the page is gone, is no longer appearing, or has another
            // screen presented over it, so that a slow check does not open a category over
            // something else. The button has been enabled again by then.
            if (!self || !self->isAppearing() || self->presentedViewController())
                return;
            // Passes true for reloadWithoutFilterIfNoResults, while the direct calls from headers
            // and items pass false: a favourite's stored filters may no longer match anything in a
            // category that still exists.
            if (exists)
                self->showCategoryWithId(categoryId, name, sortOption, filterOptions, true, shopType);
            else if (!error)
                self->askUserToDeleteFavoriteCategoryWithId(categoryId);
            else
                // The category may well exist: a failed check offers no removal.
                showFailureToast(error);
        });
}

void MZRInspirationCollectionViewController::askUserToDeleteFavoriteCategoryWithId(const QVariant& categoryId)
{
    // The favourite is rebuilt from the id alone, turned into text, with no title. The bookseller
    // variant below passes its title along as well.
    pushRemoveFavoriteScreen(MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, QString(), 6, categoryId.toString()));
}

void MZRInspirationCollectionViewController::askUserToDeleteFavoriteBooksellerWithId(const QString& reviewerId, const QString& title)
{
    pushRemoveFavoriteScreen(MZRFavorite::favoriteWithType(MZRFavoriteTypeBookseller, title, 6, reviewerId));
}

void MZRInspirationCollectionViewController::pushRemoveFavoriteScreen(const std::shared_ptr<MZRFavorite>& favorite)
{
    push(*this, MZRRemoveFavoriteViewController::controllerWithFavorite(favorite));
}

void MZRInspirationCollectionViewController::showRecommendationsWithSubElement(
    const std::shared_ptr<MZRInspirationModuleSubElement>& element)
{
    if (!element)
        return;
    // The same category leads to different screens: the iPad shows its content straight away
    // inside a recommendations container, the phone first shows a menu with the category as root
    // and the element's title as heading.
    const auto category = MZRShopCategory::categoryWithIdAndName(element->navigationsId(), element->title());
    category->setForcedShopType(MZRShopTypeBooks);
    if (MZRUtils::isDeviceiPad()) {
        push(*this, new MZRCurrentRecommendationsCategoryDetailViewController_iPad(
                        MZRBaseInspirationCategoryDetailViewController::controllerWithCategory(category)));
        return;
    }
    auto* menu = new MZRCurrentRecommendationsCategoriesTableViewController(platform::ui::TableView::Style::Plain);
    menu->setRootCategory(category);
    menu->setTitle(element->title());
    push(*this, menu);
}

void MZRInspirationCollectionViewController::showAllReviewsWithURLString(const QString& url)
{
    // A source of its own, not stored in the page. The full review list can load further pages
    // without disturbing m_detailReviewsPagesDataSource, which belongs to the article pages opened
    // from the module.
    auto dataSource = std::make_shared<MZRBooksellerReviewsCollectionViewDataSource>();
    dataSource->setReviewsURL(QUrl(url));
    platform::ui::ViewController* screen = nullptr;
    if (MZRUtils::isDeviceiPad())
        screen = new MZRBaseSearchViewController_iPad(new MZRBooksellerReviewsContainerViewController_iPad(dataSource));
    else
        screen = new MZRBooksellerReviewsViewController(dataSource);
    // Set on the outermost screen, since that is the one pushed; on the iPad the review container
    // sits inside the search wrapper.
    screen->setTitle(platform::localizedString(QStringLiteral("inspiration_bookseller_tips")));
    push(*this, screen);
}

void MZRInspirationCollectionViewController::showAllFavoriteBooksellers()
{
    MZRAllFavoritesCollectionViewController::presentAllFavoritesControllerWithTitle(
        platform::localizedString(QStringLiteral("inspiration_my_favorite_booksellers")), MZRFavoriteTypeBookseller,
        navigationController());
}

void MZRInspirationCollectionViewController::showAllFavoriteCategories()
{
    MZRAllFavoritesCollectionViewController::presentAllFavoritesControllerWithTitle(
        platform::localizedString(QStringLiteral("inspiration_my_favorite_categories")), MZRFavoriteTypeCategory,
        navigationController());
}

// --- Article pages

namespace {

// Ends the pending positioning: unregisters the observer, hides the spinner if the pager still
// exists, and clears the state last because both steps read it. Calling it with nothing pending
// does no harm. The observer calls it on itself too, and afterwards works just with its local
// variables.
void stopArticlePagePositioning()
{
    ArticlePagePositioning& pending = pendingPositioning();
    if (pending.observer)
        platform::NotificationCenter::defaultCenter().removeObserver(pending.observer);
    if (pending.pager)
        mzr_hideActivityIndicator(*pending.pager);
    pending = {};
}

bool pageFailed(const platform::Notification& loadMoreFinished)
{
    // Tests one bit of the state, so other bits may be set alongside it: 4 and 6 both count as
    // failed, 3 does not. A notice without the key reads as 0 and counts as a success.
    return loadMoreFinished.userInfo.value(MZRNotificationDataLoadingStateKey).toULongLong() & 4;
}

// Keeps the source replacing its items until a page comes without failing.
void replaceWithTheNextPageThatComes(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& source)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // The id is known only once addObserver has returned, but the callback needs it to unregister
    // itself. Sharing it through a pointer lets the callback read the value assigned afterwards; a
    // plain copy would have been taken too early.
    auto id = std::make_shared<platform::NotificationCenter::ObserverId>();
    // Held weakly, because a strong pointer inside the observer would keep the source alive for as
    // long as the observer is registered.
    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> weakSource = source;
    *id = center.addObserver(
        source.get(), MZRLoadMoreFinishedNotification,
        [weakSource, id](const platform::Notification& notification) {
            const auto source = weakSource.lock();
            // A further failure changes nothing: the source goes on replacing and the observer
            // waits for the next notice. A source that no longer exists falls through to the
            // removal below.
            if (source && pageFailed(notification))
                return;
            if (source)
                source->setShouldReplaceData(false);
            platform::NotificationCenter::defaultCenter().removeObserver(*id);
        },
        static_cast<const void*>(source.get()));
}

} // namespace

void MZRInspirationCollectionViewController::showArticleDetailPageWithDataSource(
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource, qsizetype selectedIndex,
    bool usingLoadFinishedBlock)
{
    const auto& makePager = MZRArticleFeatureHooks::shared().makeArticlePager;
    platform::ui::NavigationController* navigation = navigationController();
    if (!dataSource || !makePager || !navigation)
        return;
    // Until the push at the end this method owns the new screen, which is why it is deleted when
    // it turns out not to be an article pager.
    platform::ui::ViewController* pagerScreen = makePager(dataSource);
    MZRArticlePager* pager = MZRArticlePager::pagerOf(pagerScreen);
    if (!pager) {
        delete pagerScreen;
        return;
    }
    // Set before any loading, so the pages open on the tapped article using the items the module
    // already has. The positioning below may move the index once the list has been loaded again.
    pager->setSelectedArticleIndex(selectedIndex, false);

    if (usingLoadFinishedBlock) {
        // A newer positioning replaces one still looking.
        stopArticlePagePositioning();
        // The index holds for the module's short list but not for the list about to be loaded, so
        // the article's id is kept instead. If the article was item 2 in the module and turns up
        // at position 5 in the new list, the pages move to 5. An index out of range leaves this
        // invalid, and no match is looked for.
        QVariant remembered;
        if (selectedIndex >= 0 && selectedIndex < dataSource->displayData().size())
            if (const auto article = dataSource->displayData().at(selectedIndex).value<std::shared_ptr<MZRShopArticle>>())
                remembered = article->artikelId();
        // Must be set before loadMore: the first page then replaces the module's items instead of
        // being added behind them, which would show the articles twice.
        dataSource->setShouldReplaceData(true);
        mzr_showActivityIndicator(*pagerScreen);
        ArticlePagePositioning& pending = pendingPositioning();
        // Has to be in place before loading starts, since the observer takes a missing pager as
        // the sign that the user has left.
        pending.pager = pagerScreen;
        // Counts the pages that arrived without failing. The count is shared through a pointer
        // because the callback must keep it from one notice to the next and cannot change its own
        // captured copies.
        auto pages = std::make_shared<int>(0);
        std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> weakSource = dataSource;
        // Registered before loadMore is called, so that even a load that ends at once is noticed.
        pending.observer = platform::NotificationCenter::defaultCenter().addObserver(
            &pending, MZRLoadMoreFinishedNotification,
            [weakSource, remembered, pages](const platform::Notification& notification) {
                const auto source = weakSource.lock();
                ArticlePagePositioning& positioning = pendingPositioning();
                if (!source || !positioning.pager) {
                    stopArticlePagePositioning();
                    return;
                }
                if (pageFailed(notification)) {
                    // The module's items stay, and the paging still waits for the first page:
                    // that page, when the pager asks for it again, replaces them, or they
                    // would come twice.
                    stopArticlePagePositioning();
                    // Runs after the positioning has ended, so there is no spinner and no further
                    // search; this second observer merely keeps the replacing switched on until a
                    // page succeeds.
                    replaceWithTheNextPageThatComes(source);
                    return;
                }
                // The first successful page has replaced the module's items. Pages loaded from
                // here on must be appended, or the search would see just the latest page.
                source->setShouldReplaceData(false);
                ++*pages;
                const QVariantList& data = source->displayData();
                // Searches the whole list from the start after each page, as the match must be a
                // position in the complete list. Ids are compared as numbers, so 42 stored as text
                // and 42 stored as a number are the same article.
                for (qsizetype j = 0; remembered.isValid() && j < data.size(); ++j) {
                    const auto article = data.at(j).value<std::shared_ptr<MZRShopArticle>>();
                    if (article && article->artikelId().toLongLong() == remembered.toLongLong()) {
                        // Must come before stopArticlePagePositioning, which clears the pager that
                        // is read here.
                        if (MZRArticlePager* found = MZRArticlePager::pagerOf(positioning.pager))
                            found->setSelectedArticleIndex(j, false);
                        stopArticlePagePositioning();
                        return;
                    }
                }
                // At the list's end or after enough pages the pages stay where they opened.
                if (!source->isMoreDataAvailable() || *pages >= kMaximumPositioningPages) {
                    stopArticlePagePositioning();
                    return;
                }
                // Ends in another notice, which runs this callback again. Loading goes on page by
                // page until the article is found, a page fails, the list ends or the limit is
                // reached; with a limit of 10 the tenth successful page asks for no eleventh.
                source->loadMore();
            },
            static_cast<const void*>(dataSource.get()));
        dataSource->loadMore();
    }

    // On the iPad the pager is wrapped in a search screen before the push. The positioning keeps
    // following the inner pager, which is the one that has the article index and the spinner.
    platform::ui::ViewController* pushed = pagerScreen;
    if (MZRUtils::isDeviceiPad())
        pushed = new MZRBaseSearchViewController_iPad(pagerScreen);
    navigation->pushViewController(pushed, true);
}

// --- Banners

void MZRInspirationCollectionViewController::showFloatingAlertForLoginState()
{
    // The banner that no longer fits is hidden explicitly first. The show methods return early
    // when the user has dismissed their banner, so they cannot be relied on to clear the other
    // one.
    if (MZRBackendService::isUserAuthenticated()) {
        hideLoginFloatingAlert();
        showFavouriteFloatingAlert();
    } else {
        hideFavouriteFloatingAlert();
        showLoginFloatingAlert();
    }
}

namespace {

// The set-up's end asks for the banner more than once; building its view again each time
// costs a start some milliseconds and changes nothing on screen.
bool showsOnly(const GVKFloatingAlertsViewController& alerts, const GVKFloatingAlert& alert)
{
    const QList<GVKFloatingAlert> shown = alerts.floatingAlerts();
    // Identifier, title and message decide whether the banner is already up. Image, actions and
    // closability are not compared, so a change to just those would not reach a banner that is
    // showing.
    return shown.size() == 1 && shown.front().identifier() == alert.identifier() && shown.front().title() == alert.title()
        && shown.front().message() == alert.message();
}

} // namespace

void MZRInspirationCollectionViewController::showLoginFloatingAlert()
{
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    // Nothing is shown without a banner area, after the user has closed this banner before, or
    // when logged in. The login state is checked here as well because the method can be called
    // without going through showFloatingAlertForLoginState.
    if (!alerts || MZRUserSettings().inspirationLoginInfoDismissed() || MZRBackendService::isUserAuthenticated())
        return;
    GVKFloatingAlert alert(kMZRInspirationLoginFloatingAlert);
    alert.setTitle(platform::localizedString(QStringLiteral("account_settings_login_alert_title")));
    alert.setMessage(platform::localizedString(QStringLiteral("account_settings_login_alert_message")));
    if (showsOnly(*alerts, alert))
        return;
    alert.setClosable(true);
    alert.setActions({std::make_shared<GVKFloatingAlertAction>(
        platform::localizedString(QStringLiteral("account_settings_login_alert_action_title")),
        [](GVKFloatingAlertAction::Completion done) {
            // The banner's completion is passed on and runs when the login reports back, not when
            // the button is tapped. The reported flag is ignored, and an empty completion is
            // skipped.
            MZRLoginTableViewController::presentModalLoginViewControllerWithAuthenticationCompleteBlock([done](bool) {
                if (done)
                    done();
            });
        })});
    // Leaves this as the single banner, which is also the state showsOnly looks for on the next
    // call.
    alerts->removeAllFloatingAlerts();
    alerts->pushFloatingAlert(alert);
}

void MZRInspirationCollectionViewController::hideLoginFloatingAlert()
{
    if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController())
        alerts->removeFloatingAlertWithIdentifier(kMZRInspirationLoginFloatingAlert);
}

void MZRInspirationCollectionViewController::showFavouriteFloatingAlert()
{
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    // Closing this banner is remembered separately from the login banner, so dismissing one does
    // not suppress the other.
    if (!alerts || MZRUserSettings().inspirationFavouriteInfoDismissed())
        return;
    GVKFloatingAlert alert(kMZRInspirationFavoriteFloatingAlert);
    alert.setTitle(platform::localizedString(QStringLiteral("inspiration_login_floating_alert_title")));
    alert.setMessage(platform::localizedString(QStringLiteral("inspiration_favourite_floating_alert_message")));
    if (showsOnly(*alerts, alert))
        return;
    alert.setImage(platform::ui::Image::imageNamed(QStringLiteral("favicon_blue")));
    alert.setClosable(true);
    alerts->removeAllFloatingAlerts();
    alerts->pushFloatingAlert(alert);
}

void MZRInspirationCollectionViewController::hideFavouriteFloatingAlert()
{
    if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController())
        alerts->removeFloatingAlertWithIdentifier(kMZRInspirationFavoriteFloatingAlert);
}

void MZRInspirationCollectionViewController::didCloseFloatingAlert(GVKFloatingAlertsViewController& controller,
                                                                   const GVKFloatingAlert* alert)
{
    // The base class gets the event first, and also when there is no alert. What follows records
    // the dismissal in the user settings, where the show methods look before they build a banner
    // again.
    MZRBaseCollectionViewController::didCloseFloatingAlert(controller, alert);
    if (!alert)
        return;
    if (alert->identifier() == kMZRInspirationLoginFloatingAlert)
        MZRUserSettings().setInspirationLoginInfoDismissed(true);
    else if (alert->identifier() == kMZRInspirationFavoriteFloatingAlert)
        MZRUserSettings().setInspirationFavouriteInfoDismissed(true);
}

// --- The graph teaser and its search

void MZRInspirationCollectionViewController::showMorvinNextSearch()
{
    MZRMorvinNextTeaserCollectionViewCell* teaser = m_morvinNextTeaserCell;
    // The view the search is presented from: the collapsed form or the search bar, whichever the
    // stored setting says is showing. Without a teaser cell it stays null and the search starts
    // with an empty term.
    platform::ui::View* source = nullptr;
    if (teaser)
        source = MZRUserSettings().dovavurazuModuleCollapsed() ? teaser->collapsedView()
                                                               : static_cast<platform::ui::View*>(teaser->searchBar());
    MZRMorvinNextSearchViewController* search = MZRMorvinNextSearchViewController::searchViewController();
    search->presentOnViewController(*this, teaser ? teaser->searchBar()->text() : QString(), false, source);
    // Through this delegate the search reports back to the four methods at the end, which open the
    // graph, take over the term, start the shop search or start the scanner.
    search->setMorvinNextSearchDelegate(this);
}

void MZRInspirationCollectionViewController::searchBarTextDidChange(platform::ui::SearchBar&, const QString& text)
{
    MZRUserSettings().setLastMorvinNextSearchTerm(text);
}

void MZRInspirationCollectionViewController::searchBarSearchButtonClicked(platform::ui::SearchBar&) { showMorvinNextSearch(); }

void MZRInspirationCollectionViewController::showMorvinNextScanner() { push(*this, new MZRNextScanViewController); }

void MZRInspirationCollectionViewController::showMorvinNextHelp() { push(*this, MZRNextHelpViewController::controller()); }

void MZRInspirationCollectionViewController::toggleMorvinNextModule()
{
    MZRUserSettings settings;
    // Written before the animation starts, because both of its blocks depend on the new value: the
    // reload builds the section for it and the completion reads it back.
    settings.setDovavurazuModuleCollapsed(!settings.dovavurazuModuleCollapsed());
    QPointer<MZRInspirationCollectionViewController> self(this);
    platform::ui::View::animate(
        kTeaserToggleDuration, 0,
        [self] {
            if (!self || !self->m_morvinNextTeaserCell)
                return;
            CollectionView* collection = self->collectionView();
            const IndexPath indexPath = collection->indexPathForCell(self->m_morvinNextTeaserCell);
            // The path is empty when the cell is not in the collection view at present, and its
            // section may lie beyond the end if the modules have changed. In either case there is
            // nothing to reload and the setting alone is changed.
            if (indexPath.length() >= 2 && indexPath.section() < collection->numberOfSections()) {
                collection->reloadSections({indexPath.section()});
                // Forces the layout inside the animated block, so that the new section height is
                // part of the animation rather than applied in a later pass.
                collection->layoutIfNeeded();
            }
        },
        [self](bool) {
            // The reload may have put another cell in place, so the member is read afresh. The
            // setting is read again too: if a second tap comes before the first animation ends,
            // both completions apply the later value.
            if (self && self->m_morvinNextTeaserCell)
                self->m_morvinNextTeaserCell->setCollapsed(MZRUserSettings().dovavurazuModuleCollapsed());
        });
}

void MZRInspirationCollectionViewController::morvinNextSearchViewControllerDidSelectArticle(
    MZRMorvinNextSearchViewController&, const std::shared_ptr<MZRShopArticle>& article)
{
    QPointer<MZRInspirationCollectionViewController> self(this);
    // The search is presented over this page, so the graph is pushed from the dismissal's
    // completion, once the search is out of the way. The page may be gone by then, hence the
    // guard; a null article merely closes the search.
    dismissViewController([self, article] {
        if (self && article)
            push(*self, new MZRNextGraphViewController(article));
    });
}

void MZRInspirationCollectionViewController::morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController&,
                                                                                           const QString& term)
{
    // Copies the term into the teaser and leaves the search open, unlike the other three
    // callbacks, which dismiss it. With no teaser cell the term is not shown anywhere on the page.
    if (m_morvinNextTeaserCell)
        m_morvinNextTeaserCell->searchBar()->setText(term);
}

void MZRInspirationCollectionViewController::morvinNextSearchViewControllerStartSortimentSearchWithTerm(
    MZRMorvinNextSearchViewController&, const QString& term)
{
    // The callback captures the term by value and nothing of the page, so it needs no guard. If no
    // search hook is set, the graph search just closes.
    dismissViewController([term] {
        if (const auto& open = MZRSearchHooks::shared().openSearchWithTerm)
            open(term);
    });
}

void MZRInspirationCollectionViewController::didStartScannerInMorvinNextSearchViewController(MZRMorvinNextSearchViewController&)
{
    // Same order as for a selected article: first the search is dismissed, then the scanner is
    // pushed if the page still exists.
    QPointer<MZRInspirationCollectionViewController> self(this);
    dismissViewController([self] {
        if (self)
            self->showMorvinNextScanner();
    });
}
