/*
 * Builds an article detail page as a column of component views and embedded child lists, and fills
 * it once the article's full record is loaded. loadView creates the components, the column and the
 * children in that order, and viewDidLoad then creates the helper that does the loading and
 * carries out most button actions. After a load, successfullyLoadedFullMetaData passes the shared
 * m_article to lists and components, then sets visibility and heights. A page can be given another
 * article or be reset for reuse, so m_article, the helper and the data source have to change
 * together.
 */
#include "MZRArticleDetailBaseViewController.h"

#include "MZRArticleDetailAudioSamplesTableViewController.h"
#include "MZRArticleDetailBooksellerReviewTableViewController.h"

#include "GVKFloatingAlertsViewController.h"
#include "GVKTheming.h"
#include "MZRAnimations.h"
#include "MZRAppURLTargets.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRArticleList.h"
#include "MZRLimitedRecommendationCollectionDataSource.h"
#include "MZRLinkedArticlesViewController.h"
#include "MZRReadingSampleViewController.h"
#include "MZRArticleDetailViewController.h"
#include "MZRBackendService.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRStringAddition.h"
#include "MZRArticleDetailRecommendationsComponentViewController.h"
#include "MZRArticleDetailRecommendationsDisplayViewController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRRecommendationCollectionViewController.h"
#include "MZRViewAdditions.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/BarButtonItem.h"
#include "ui/ColumnView.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewLayout.h"

#include <algorithm>

using platform::ui::Button;
using platform::ui::ColumnView;
using platform::ui::LayoutConstraint;
using platform::ui::View;

namespace {

// The cover, at the top of the column, is added without this spacing. The sample, review and
// recommendation containers also go in without it, because an empty section must take no room.
constexpr double kComponentSpacing = 12;
constexpr double kSeparatorHeight = 1;

// The view comes back without a parent and without a height. The caller has to add it to a column
// and constrain it to kSeparatorHeight there.
View* makeSeparator(const QString& identifier)
{
    auto* separator = new View;
    separator->setAccessibilityIdentifier(identifier);
    separator->setBackgroundColor(platform::ui::Color::fromQColor(QColor(0xdd, 0xdd, 0xdd)));
    return separator;
}

} // namespace

// --- making and showing pages

MZRArticleDetailBaseViewController* MZRArticleDetailBaseViewController::showArticleDetailViewForArticleID(
    const QVariant& articleId, platform::ui::NavigationController& navigationController)
{
    // The id may arrive as text, as it does from an app URL, or as a number. Text goes through the
    // project's own parser, while toLongLong gives 0 for a variant that does not convert.
    const qint64 number = articleId.typeId() == QMetaType::QString ? mzr_integerValue(articleId.toString())
                                                                   : articleId.toLongLong();
    // The article starts with nothing but its id, the three texts being empty. The rest of the
    // page has to come from the record loaded later.
    auto article = MZRShopArticle::createWithArticleId(QVariant::fromValue(number), QString(), QString(), QString());
    auto* page = articleDetailViewControllerWithArticle(article, 0);
    navigationController.pushViewController(page, true);
    return page;
}

// Fills process-wide hooks with lambdas that need no page, so one call serves the pages opened
// afterwards. Calling it again replaces showArticle, and with it any action still waiting for a
// first page.
void MZRArticleDetailBaseViewController::installAppURLTarget(const QString& actionAfterLoad)
{
    // The screens of the article feature that the lower layers open go in with the page.
    MZRArticleFeatureHooks::shared().showModalReadingSample = [](const std::shared_ptr<MZRShopArticle>& article,
                                                                 platform::ui::ViewController& presenter) {
        MZRReadingSampleViewController::showModalReadingSampleForArticle(article, presenter);
    };
    MZRLinkedArticlesViewController::installFormatPickerHook();
    // The action goes to the first page opened (the launch URL's) only: the target also
    // opens every later app URL, and pages of the graph and the format picker.
    auto pendingAction = std::make_shared<QString>(actionAfterLoad);
    // The action sits behind a shared pointer because a std::function can be copied. With a plain
    // captured string, each copy would hold its own action and could run it again.
    MZRAppURLTargets::shared().showArticle = [pendingAction](const QString& articleId,
                                                             platform::ui::NavigationController& navigationController) {
        auto* page = showArticleDetailViewForArticleID(articleId, navigationController);
        // Taking the action out and leaving an empty string makes the second and later calls
        // return early. It is used up by the first call even if that call yields no page.
        const QString actionAfterLoad = std::exchange(*pendingAction, QString());
        if (actionAfterLoad.isEmpty() || !page) {
            return;
        }
        // The slot needs its own connection in order to end it, but connect returns that only
        // after the lambda is built. The shared holder is captured first and filled by the
        // assignment.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(page, &MZRArticleDetailBaseViewController::fullMetaDataLoadEnded, page, [page, once, actionAfterLoad] {
            // The signal also comes when a load ended without the record. The connection is kept
            // then, so the action still runs after a later load that succeeds.
            if (!page->helper()->hasFullMetaData()) {
                return;
            }
            // Disconnected before the action runs, since the signal is emitted again at the end of
            // each further load and would repeat the action.
            QObject::disconnect(*once);
            if (!page->performAction(actionAfterLoad)) {
                MZR_LOG_ERROR(QStringLiteral("unknown article page action %1; known: %2")
                                  .arg(actionAfterLoad, page->actionNames().join(QStringLiteral(", "))));
            }
        });
    };
}

MZRArticleDetailBaseViewController::MZRArticleDetailBaseViewController(QObject* parent)
    : MZRBaseViewController(parent)
{
}

MZRArticleDetailBaseViewController::~MZRArticleDetailBaseViewController()
{
    // The notification centre and the article hold callbacks that capture this page, so they have
    // to be taken back before it goes. setArticle(nullptr) does so for the article. The helper, a
    // QObject child, is deleted only after this body and can still be told of the change there.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    QObject::disconnect(m_activeConnection);
    setArticle(nullptr);
}

// --- the life cycle

void MZRArticleDetailBaseViewController::loadView()
{
    m_contentView = makeContentView();
    setView(m_contentView);
    // Nothing of an unfilled page shows: the indicator, a notice or an alert stands alone
    // until the first set-up.
    m_contentView->contentContainerView()->setHidden(true);
    // The order matters: buildColumn arranges the views created here, and makeChildScreens puts
    // its lists into the containers that buildColumn makes.
    createComponentViews();
    buildColumn();
    makeChildScreens();
}

MZRArticleDetailView* MZRArticleDetailBaseViewController::makeContentView()
{
    return new MZRArticleDetailView;
}

// Only creates the components and gives some of them identifiers. They belong to no parent until
// buildColumn arranges them, and they hold no article data before successfullyLoadedFullMetaData.
void MZRArticleDetailBaseViewController::createComponentViews()
{
    m_coverImageComponentView = new MZRArticleDetailImagesComponentView;
    m_titleRowView = new MZRArticleDetailTitleRowView;
    m_ratingComponentView = new MZRArticleDetailRatingComponentView;
    m_priceComponentView = new MZRArticleDetailPriceComponentView;
    // These two are the price component's own labels under a second name, not extra views.
    // updateAudioBookSection writes through them, so its text replaces what the component shows.
    m_subscriptionPriceLabel = m_priceComponentView->priceLabel();
    m_subscriptionNoteLabel = m_priceComponentView->originalPriceLabel();
    m_formatComponentView = new MZRArticleDetailFormatComponentView;
    m_shoppingCartButtonComponentView = new MZRArticleDetailShoppingCartButtonComponentView;
    m_paybackComponentView = new MZRArticleDetailPayBackComponentView;
    m_onlineAvailabilityComponentView = new MZRArticleDetailOnlineAvailabilityComponentView;
    m_storeAvailabilityComponentView = new MZRArticleDetailStoreAvailabilityComponentView;
    m_audioBookDownloadComponentView = new MZRArticleDetailAudioBookDownloadComponentView;
    // This view lies inside the download component and is not arranged in the column itself.
    // componentViews() therefore does not return it, and updateViewVisibilities has to set its
    // visibility separately.
    m_audioBookDownloadAvailabilityComponentView = m_audioBookDownloadComponentView->availabilityComponentView();
    m_userButtonsComponentView = new MZRArticleDetailUserButtonsComponentView;
    m_descriptionComponentView = new MZRArticleDetailDescriptionComponentView;
    m_metaDataComponentView = new MZRArticleDetailMetaDataComponentView;

    m_priceComponentView->setAccessibilityIdentifier(QStringLiteral("priceComponentView"));
    m_onlineAvailabilityComponentView->setAccessibilityIdentifier(QStringLiteral("onlineAvailabilityComponentView"));
    m_storeAvailabilityComponentView->setAccessibilityIdentifier(QStringLiteral("storeAvailabilityComponentView"));
    m_audioBookDownloadComponentView->setAccessibilityIdentifier(QStringLiteral("audioBookDownloadComponentView"));
}

// Stacks the components in the left column and the text, lists and reviews in the column from
// secondColumnView(). The containers for the child lists start empty, and the constraints that
// later open them are kept in members.
void MZRArticleDetailBaseViewController::buildColumn()
{
    ColumnView* column = m_contentView->leftContentView();
    column->addArrangedView(m_coverImageComponentView);
    column->addArrangedView(m_titleRowView, 0, kComponentSpacing);
    column->addArrangedView(m_ratingComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_priceComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_formatComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_shoppingCartButtonComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_paybackComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_onlineAvailabilityComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_storeAvailabilityComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_audioBookDownloadComponentView, 0, kComponentSpacing);
    column->addArrangedView(m_userButtonsComponentView, 0, kComponentSpacing);
    ColumnView* second = secondColumnView();
    second->addArrangedView(m_descriptionComponentView, 0, kComponentSpacing);
    second->addArrangedView(m_metaDataComponentView, 0, kComponentSpacing);

    // This container, like the ones for reviews and recommendations below, is only a host.
    // makeChildScreens places a child's view inside it and pins that to its edges, so the host's
    // height decides how much of the list shows.
    m_audioSamplesComponentView = new View;
    m_audioSamplesComponentView->setAccessibilityIdentifier(QStringLiteral("audioSamples"));
    second->addArrangedView(m_audioSamplesComponentView);
    m_audioSamplesSeparatorView = makeSeparator(QStringLiteral("audioSamplesSeparatorView"));
    second->addArrangedView(m_audioSamplesSeparatorView);
    m_booksellerReviewsView = new View;
    m_booksellerReviewsView->setAccessibilityIdentifier(QStringLiteral("booksellerReviews"));
    second->addArrangedView(m_booksellerReviewsView);
    m_customerReviewsSeparatorView = makeSeparator(QStringLiteral("customerReviewsSeparatorView"));
    second->addArrangedView(m_customerReviewsSeparatorView);
    m_customerReviewsTitleLabel = new platform::ui::Label;
    m_customerReviewsTitleLabel->setAccessibilityIdentifier(QStringLiteral("customerReviewsTitleLabel"));
    setFontClass(*m_customerReviewsTitleLabel, QStringLiteral("FH3"));
    second->addArrangedView(m_customerReviewsTitleLabel);
    m_customerReviewsView = new View;
    m_customerReviewsView->setAccessibilityIdentifier(QStringLiteral("customerReviews"));
    second->addArrangedView(m_customerReviewsView);
    m_writeReviewButton = new MZRBorderedButton(Button::ButtonType::System);
    m_writeReviewButton->setAccessibilityIdentifier(QStringLiteral("writeReviewButton"));
    second->addArrangedView(m_writeReviewButton, kComponentSpacing, kComponentSpacing);
    second->heightConstraint(m_writeReviewButton, 40);
    m_recommendationsView = new View;
    m_recommendationsView->setAccessibilityIdentifier(QStringLiteral("recommendations"));
    second->addArrangedView(m_recommendationsView);
    m_vatInfoLabel = new platform::ui::Label;
    m_vatInfoLabel->setAccessibilityIdentifier(QStringLiteral("vatInfoLabel"));
    // The text can consist of two paragraphs separated by a blank line, see updateVatInfo, so the
    // label must not be held to one line.
    m_vatInfoLabel->setNumberOfLines(0);
    m_vatInfoLabel->setFont(platform::ui::Font::systemFontOfSize(11));
    m_vatInfoLabel->setTextColor(gvk_colorWithName(QStringLiteral("CT2")));
    second->addArrangedView(m_vatInfoLabel, kComponentSpacing, 0);

    second->heightConstraint(m_audioSamplesSeparatorView, kSeparatorHeight);
    second->heightConstraint(m_customerReviewsSeparatorView, kSeparatorHeight);
    // The sections start at height 0, so a page without samples or reviews keeps no gap.
    // updateContainerHeights and updateReviewContainerHeights set the real heights through these
    // members, and updateViewVisibilities sets the spacings.
    m_audioSamplesHeightConstraint = second->heightConstraint(m_audioSamplesComponentView, 0);
    m_audioSamplesTopSpaceConstraint = second->spacingAbove(m_audioSamplesComponentView);
    m_audioSamplesBottomSpaceConstraint = second->spacingBelow(m_audioSamplesComponentView);
    m_booksellerReviewsHeightConstraint = second->heightConstraint(m_booksellerReviewsView, 0);
    m_booksellerReviewsBottomSpaceConstraint = second->spacingBelow(m_booksellerReviewsView);
    m_customerReviewsHeightConstraint = second->heightConstraint(m_customerReviewsView, 0);
    m_customerReviewsVerticalSpaceConstraint = second->spacingAbove(m_customerReviewsTitleLabel);
    second->heightConstraint(m_recommendationsView, 0);
}

void MZRArticleDetailBaseViewController::makeChildScreens()
{
    // The identifiers are also the keys under which childForIdentifier finds the children later. A
    // name changed here has to change in the typed accessors and in prepareForSegue as well, or
    // their lookups return null.
    const QList<std::pair<QString, View*>> children{
        {QStringLiteral("audioSamples"), m_audioSamplesComponentView},
        {QStringLiteral("booksellerReviews"), m_booksellerReviewsView},
        {QStringLiteral("customerReviews"), m_customerReviewsView},
        {QStringLiteral("recommendations"), m_recommendationsView},
    };
    for (const auto& [identifier, host] : children) {
        platform::ui::ViewController* child = nullptr;
        if (identifier == QLatin1String("audioSamples"))
            child = new MZRArticleDetailAudioSamplesTableViewController;
        else if (identifier == QLatin1String("booksellerReviews"))
            child = new MZRArticleDetailBooksellerReviewTableViewController;
        else if (identifier == QLatin1String("customerReviews"))
            child = new MZRArticleDetailReviewTableViewController;
        else
            child = makeRecommendationsScreen();
        // Prepared before its view loads: the lists read their numbers when it does.
        prepareForSegue(identifier, child);
        // The child joins the page before its view is asked for and placed in the host. Pinning
        // comes last because it needs the superview that addSubview sets.
        addChildViewController(child);
        host->addSubview(child->view());
        platform::ui::pinToSuperviewEdges(*child->view());
    }
}

platform::ui::ViewController* MZRArticleDetailBaseViewController::makeRecommendationsScreen()
{
    return new MZRArticleDetailRecommendationsComponentViewController;
}

// Records the child under its identifier whatever its type, then configures it only if it is a
// review list. Samples and recommendations leave at the failed cast.
void MZRArticleDetailBaseViewController::prepareForSegue(const QString& identifier,
                                                         platform::ui::ViewController* destination)
{
    m_children.insert(identifier, destination);
    auto* reviews = qobject_cast<MZRArticleDetailReviewTableViewController*>(destination);
    if (!reviews)
        return;
    // Both review lists share one class interface and differ in the key path they read and in how
    // many reviews they show at first. An identifier other than "booksellerReviews" gets the
    // customers' settings.
    const bool booksellers = identifier == QLatin1String("booksellerReviews");
    reviews->setReviewsKeyPath(booksellers ? MZRArticleDetailReviewTableViewController::kBooksellerReviewsKeyPath
                                           : MZRArticleDetailReviewTableViewController::kCustomerReviewsKeyPath);
    reviews->setInitialNumberOfReviews(booksellers ? kInitialBooksellerReviews : kInitialCustomerReviews);
    reviews->setNumberOfReviewsToLoad(kReviewsPerStep);
    // The cast looks at the run-time class of the page. It gives null if that class does not
    // implement the delegate, and the list is then set up without one.
    reviews->setDelegate(dynamic_cast<MZRArticleDetailReviewTableViewControllerDelegate*>(this));
    // The container is as high as the list's content, whatever changed it.
    connect(reviews, &MZRArticleDetailReviewTableViewController::contentHeightChanged, this,
            [this] { updateReviewContainerHeights(); });
}

// Gives null for an unknown identifier, before loadView has run, and for a child already deleted,
// because the map holds QPointers. Callers have to check.
platform::ui::ViewController* MZRArticleDetailBaseViewController::childForIdentifier(const QString& identifier) const
{
    return m_children.value(identifier);
}

// Children that were deleted meanwhile have a null QPointer and are left out, so the result holds
// usable pointers only.
QList<platform::ui::ViewController*> MZRArticleDetailBaseViewController::shownChildViewControllers() const
{
    QList<platform::ui::ViewController*> shown;
    for (const QPointer<platform::ui::ViewController>& child : m_children)
        if (child)
            shown.append(child.data());
    return shown;
}

// qobject_cast passes a null through, so this accessor and the two for the review lists return
// null both for a missing child and for one of another type.
MZRArticleDetailAudioSamplesTableViewController* MZRArticleDetailBaseViewController::audioSamplesTableViewController() const
{
    return qobject_cast<MZRArticleDetailAudioSamplesTableViewController*>(childForIdentifier(QStringLiteral("audioSamples")));
}

MZRArticleDetailReviewTableViewController* MZRArticleDetailBaseViewController::booksellerReviewTableViewController() const
{
    return qobject_cast<MZRArticleDetailReviewTableViewController*>(childForIdentifier(QStringLiteral("booksellerReviews")));
}

MZRArticleDetailReviewTableViewController* MZRArticleDetailBaseViewController::customerReviewTableViewController() const
{
    return qobject_cast<MZRArticleDetailReviewTableViewController*>(childForIdentifier(QStringLiteral("customerReviews")));
}

// The answer depends on the list's data source, so the list must have been given the current
// article first. A missing list counts as having nothing more to load.
bool MZRArticleDetailBaseViewController::booksellerReviewsCanLoadMore() const
{
    auto* list = booksellerReviewTableViewController();
    return list && list->dataSource().canLoadMore();
}

void MZRArticleDetailBaseViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRMainStoreChangeNotification,
        [this](const platform::Notification& notification) { selectedMainStoreChanged(notification); });
    // The lists changed while the page shows: a login on a form presented over it (which
    // covers it without its disappearing), a format picker's add answered after it closed.
    for (MZRArticleList* list : {&MZRArticleList::defaultWishlist(), &MZRArticleList::defaultShoppingCart()})
        connect(list, &MZRArticleList::listItemsChanged, this,
                &MZRArticleDetailBaseViewController::updateWishlistAndShopingCartButtonIfNeeded);
    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(m_contentView, false);
    m_floatingAlertsViewController->setDelegate(this);
    // The helper exists only from here on, which is why other methods test m_helper first. A data
    // source set earlier was merely stored and is handed over now; it may be null if its owner has
    // let it go.
    m_helper = new MZRArticleDetailViewControllerHelper(m_dataSource.lock(), this);
    // Parenting makes the page the owner, so the helper lives until the page's QObject base is
    // destroyed.
    m_helper->setParent(this);
    connect(m_helper, &MZRArticleDetailViewControllerHelper::loadEnded, this,
            &MZRArticleDetailBaseViewController::noteFullMetaDataLoadEnded);
    // setupComponentViews: the cover opens the image viewer.
    auto* tap = new platform::ui::TapGestureRecognizer;
    connect(tap, &platform::ui::GestureRecognizer::recognized, this, [this] { showFullScreenImages(); });
    m_coverImageComponentView->coverImageView()->addGestureRecognizer(tap);
    // An article may have been set before the view loaded. Its cover can be handed over already,
    // while the other components wait for the full record.
    if (m_article && !m_helper->hasFullMetaData()) {
        m_coverImageComponentView->showCoverOfArticle(m_article);
    }
    connectActions();
}

// Button presses go to the page's own methods, most of which pass them on to the helper. The
// sender variant is for actions that need to know which button was pressed.
void MZRArticleDetailBaseViewController::connectActions()
{
    const auto wire = [this](Button* button, void (MZRArticleDetailBaseViewController::*action)()) {
        button->addTarget(this, [this, action] { (this->*action)(); });
    };
    const auto wireWithSender = [this](Button* button, void (MZRArticleDetailBaseViewController::*action)(Button*)) {
        // The handler may outlive the button, so it keeps a QPointer, which turns null instead of
        // dangling.
        QPointer<Button> sender(button);
        button->addTarget(this, [this, action, sender] { (this->*action)(sender); });
    };
    wireWithSender(titleComponentView()->creatorButton(), &MZRArticleDetailBaseViewController::searchForAuthors);
    wire(nextGraphButton(), &MZRArticleDetailBaseViewController::openNextGraph);
    wire(m_formatComponentView->formatButton(), &MZRArticleDetailBaseViewController::showFormatSelector);
    wire(m_formatComponentView->formatButton2(), &MZRArticleDetailBaseViewController::showFormatSelector);
    wireWithSender(m_shoppingCartButtonComponentView->shoppingCartButton(),
                   &MZRArticleDetailBaseViewController::addArticleToShoppingCart);
    // There are two wishlist buttons, here and in the user buttons component. Both call
    // addToWishlist and each passes itself as the sender.
    wireWithSender(m_shoppingCartButtonComponentView->wishlistButton(), &MZRArticleDetailBaseViewController::addToWishlist);
    wire(m_userButtonsComponentView->readingSampleButton(), &MZRArticleDetailBaseViewController::showReadingSample);
    wire(m_userButtonsComponentView->trailerButton(), &MZRArticleDetailBaseViewController::showTrailer);
    wireWithSender(m_userButtonsComponentView->wishlistButton(), &MZRArticleDetailBaseViewController::addToWishlist);
    wire(m_writeReviewButton, &MZRArticleDetailBaseViewController::writeReview);
    wire(m_storeAvailabilityComponentView->actionButton(), &MZRArticleDetailBaseViewController::storeAvailabilityActionButtonPressed);
}

void MZRArticleDetailBaseViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    // A page whose load failed keeps its notice and retry uncovered: no load is under way
    // that would take the spinner away again.
    if (m_helper && !m_helper->hasFullMetaData() && !m_helper->showsLoadFailure()) {
        mzr_showActivityIndicator(*this);
    }
    updateWishlistAndShopingCartButtonIfNeeded();
    m_storeAvailabilityComponentView->updateAvailabilityInfo();
    // Dropping the old connection first keeps it to one if the view appears twice without
    // disappearing in between. With two, didBecomeActive would run twice for one activation.
    QObject::disconnect(m_activeConnection);
    m_activeConnection = connect(&platform::ui::ApplicationLifecycle::shared(),
                                 &platform::ui::ApplicationLifecycle::didBecomeActive, this,
                                 &MZRArticleDetailBaseViewController::didBecomeActive);
}

void MZRArticleDetailBaseViewController::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // Set here and cleared in viewWillDisappear. The delayed work in this class checks it, so that
    // a page passed quickly neither enters the history nor pulses its buttons.
    m_onScreen = true;
    if (m_helper)
        m_helper->showArticleDoesNotExistErrorIfWaiting();
    // Adding to the history archives the whole list: a swipe's frame does not wait for it.
    QPointer<MZRArticleDetailBaseViewController> self(this);
    // Both the page and its place on screen are checked again inside the callback, because either
    // can be gone by the time the frame is drawn.
    platform::dispatchMainAfterDrawing([self] {
        if (self && self->m_onScreen && self->m_helper)
            self->m_helper->saveArticleToHistory();
    });
    // A pager's page filled before it was shown had no stack to title.
    if (m_article && !m_contentView->contentContainerView()->isHidden())
        titleNextBackButton();
    // Cheap to call at each appearance: it loads only when the list is empty or its last load
    // failed.
    reloadRecommendations();
}

// Puts the article's title on the navigation item of the topmost controller in the stack, which
// gives the back button of whatever is pushed next. That controller need not be this page, for
// instance when a pager contains it.
void MZRArticleDetailBaseViewController::titleNextBackButton()
{
    platform::ui::NavigationController* navigation = navigationController();
    // For an empty stack the index is -1, and QList::value returns a null pointer for an index out
    // of range, so the check below covers that case too.
    platform::ui::ViewController* last = navigation ? navigation->viewControllers().value(navigation->viewControllers().size() - 1) : nullptr;
    if (!last)
        return;
    const QString title = m_article ? m_article->titel() : QString();
    platform::ui::NavigationItem* item = last->navigationItem();
    // Retitled, not replaced: this runs with every page the pager shows, and a replaced
    // item lives on with the navigation item.
    if (platform::ui::BarButtonItem* back = item->backBarButtonItem())
        back->setTitle(title);
    else
        item->setBackBarButtonItem(new platform::ui::BarButtonItem(title));
}

void MZRArticleDetailBaseViewController::viewWillDisappear(bool animated)
{
    MZRBaseViewController::viewWillDisappear(animated);
    m_onScreen = false;
    // While the page is not showing, the app becoming active causes no load here. viewWillAppear
    // connects again.
    QObject::disconnect(m_activeConnection);
}

// --- the article

void MZRArticleDetailBaseViewController::setArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // Compares the objects, not the article ids: a second object for the same article counts as a
    // change and resets the helper.
    if (article == m_article) {
        return;
    }
    // The observer captures this page, so it must come off the old article before the pointer is
    // replaced. Otherwise that article would go on updating the graph button for a page that shows
    // another one.
    if (m_article) {
        m_article->removeHasDovavurazuConnectionsObservers(this);
    }
    // The sample of the article before would play on under the next one's load (the
    // tablet's format picker leaves the page in view), out of reach if that load fails.
    if (MZRArticleDetailAudioSamplesTableViewController* samples = audioSamplesTableViewController())
        samples->stop();
    m_article = article;
    // Told after the assignment, so whatever the helper reads from the page already belongs to the
    // new article.
    if (m_helper) {
        m_helper->articleDidChange();
    }
    if (m_article) {
        // The graph connections can become known after the page was set up. The button is then
        // updated alone, without a new pass over all components.
        m_article->addHasDovavurazuConnectionsObserver(this, [this] { updateGraphButtonVisibility(); });
    }
}

void MZRArticleDetailBaseViewController::setDataSource(
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource)
{
    // The page holds the source weakly and does not keep it alive. Before viewDidLoad there is no
    // helper, and the stored pointer is passed on when it is created.
    m_dataSource = dataSource;
    if (m_helper) {
        m_helper->setDataSource(dataSource);
    }
}

// --- set-up after the full record

QList<MZRArticleDetailComponentView*> MZRArticleDetailBaseViewController::componentViews() const
{
    // Collects the components by walking the left column, so the result follows the arranged
    // order. The title component sits inside a row view and has to be taken out of it. Before
    // loadView the list is empty.
    QList<MZRArticleDetailComponentView*> components;
    if (!m_contentView) {
        return components;
    }
    for (View* view : m_contentView->leftContentView()->arrangedViews()) {
        if (auto* component = qobject_cast<MZRArticleDetailComponentView*>(view)) {
            components.append(component);
        } else if (auto* row = qobject_cast<MZRArticleDetailTitleRowView*>(view)) {
            components.append(row->titleComponentView());
        }
    }
    return components;
}

MZRArticleDetailTitleComponentView* MZRArticleDetailBaseViewController::titleComponentView() const
{
    return m_titleRowView ? m_titleRowView->titleComponentView() : nullptr;
}

// Fills the page in an order where later steps read what earlier ones set. Lists get the article
// before the visibility rules ask them, and heights are measured once samples and reviews have
// their content.
void MZRArticleDetailBaseViewController::successfullyLoadedFullMetaData()
{
    m_contentView->contentContainerView()->setHidden(false);
    // The lists first: the separator above the customers' reviews asks the booksellers'.
    for (MZRArticleDetailReviewTableViewController* list : {booksellerReviewTableViewController(), customerReviewTableViewController()})
        if (list)
            list->setupWithArticle(m_article);
    updateViewVisibilities();
    for (MZRArticleDetailComponentView* component : componentViews()) {
        component->setupWithArticle(m_article);
    }
    if (auto* audioSamples = audioSamplesTableViewController())
        audioSamples->setupWithArticle(m_article);
    if (auto* recommendations = recommendationViewController())
        recommendations->setupWithArticle(m_article);
    updateWriteReviewButtonTitle();
    updateVatInfo();
    updateContainerHeights();
    // Must follow the component set-up above, because it writes into labels that belong to the
    // price component.
    updateAudioBookSection();
    // A page prepared outside a navigation stack skips both steps. viewDidAppear catches up on
    // them once the page is shown.
    if (navigationController()) {
        titleNextBackButton();
        reloadRecommendations();
    }
    flashButtons();
    // One pass over the column for the whole set-up.
    m_contentView->leftContentView()->setNeedsLayout();
    m_contentView->setNeedsLayout();
    // Covers a record that arrives while the page is already showing. If it arrives earlier,
    // viewDidAppear does the saving.
    if (m_onScreen) {
        m_helper->saveArticleToHistory();
    }
}

void MZRArticleDetailBaseViewController::noteFullMetaDataLoadEnded()
{
    // firstLoadDidFinish runs once in the life of the page object. Neither setArticle nor
    // prepareForReuse resets the flag, so a reused page does not call it again for its next
    // article, while the signal below is emitted for each load.
    if (!m_firstLoadEnded) {
        m_firstLoadEnded = true;
        firstLoadDidFinish();
    }
    Q_EMIT fullMetaDataLoadEnded();
}

// --- visibility rules

void MZRArticleDetailBaseViewController::updateViewVisibilities()
{
    // The rules need fields of the full record. Without it the views keep their state, so
    // didDisplay can call this at any time.
    if (!m_helper || !m_helper->hasFullMetaData() || !m_article) {
        return;
    }
    const MZRShopArticle& a = *m_article;
    const MZRShopType type = a.shopType();
    const quint64 online = a.onlineAvailabilityState();
    // The model's codes: V (pre-order) and N are the states the rules name 2 and 3.
    const bool preOrder = online == MZRShopArticle::OnlineAvailabilityV;
    // Example: a download article normally hides the online availability, but in state V or N it
    // is shown. For a book, V also hides the store availability, while N leaves it visible.
    const bool preOrderOrN = preOrder || online == MZRShopArticle::OnlineAvailabilityN;

    m_formatComponentView->setComponentViewHidden(type == MZRShopTypeToys || type == MZRShopTypeAudioBookDownloads);
    m_storeAvailabilityComponentView->setComponentViewHidden(type != MZRShopTypeBooks || preOrder);
    // A description of nothing but whitespace counts as empty, so no blank section appears.
    m_descriptionComponentView->setComponentViewHidden(mzr_stringByTrimmingWhitespaces(a.productDescription()).isEmpty());
    m_ratingComponentView->setComponentViewHidden(mzr_number::integerValue(a.rating()) <= 0);
    m_onlineAvailabilityComponentView->setComponentViewHidden(a.isDownloadArticle() && !preOrderOrN);
    m_audioBookDownloadComponentView->setComponentViewHidden(type != MZRShopTypeAudioBookDownloads);
    if (m_audioBookDownloadAvailabilityComponentView) {
        m_audioBookDownloadAvailabilityComponentView->setComponentViewHidden(a.isDownloadArticle());
    }
    m_paybackComponentView->setComponentViewHidden(type == MZRShopTypeAudioBookDownloads);

    const bool audioSamples = a.hasAudioSamples();
    // Without samples both spacings go to 0 and the line disappears. The container's height is not
    // touched here; it follows in updateContainerHeights.
    m_audioSamplesTopSpaceConstraint->setConstant(audioSamples ? kSectionSpacing : 0);
    m_audioSamplesBottomSpaceConstraint->setConstant(audioSamples ? kSectionSpacing : 0);
    m_audioSamplesSeparatorView->setHidden(!audioSamples);

    m_booksellerReviewsBottomSpaceConstraint->setConstant(a.booksellerReviews().empty() ? 0 : kSectionSpacing);

    const bool customerReviews = !a.customerReviews().empty();
    // The line shows only if there are customer reviews and the booksellers' list can still load
    // more. With three customer reviews and a fully loaded booksellers' list it stays hidden.
    m_customerReviewsSeparatorView->setHidden(!customerReviews || !booksellerReviewsCanLoadMore());
    m_customerReviewsTitleLabel->setText(
        customerReviews ? platform::localizedString(QStringLiteral("article_detail_reviews_customer")) : QString());
    m_customerReviewsVerticalSpaceConstraint->setConstant(customerReviews ? kSectionSpacing : 0);

    updateGraphButtonVisibility();
}

void MZRArticleDetailBaseViewController::updateGraphButtonVisibility()
{
    Button* button = nextGraphButton();
    if (!button || !m_article) {
        return;
    }
    LayoutConstraint* spacing = nextGraphButtonHorizontalSpacing();
    if (m_article->hasDovavurazuConnections()) {
        // A button that is already visible is left alone, so it is widened only on the change from
        // hidden to shown. The collapsing branch below has no such test and may run repeatedly.
        if (button->isHidden()) {
            platform::ui::setCollapsedHorizontally(*button, m_titleRowView->nextGraphButtonWidth(), spacing, false);
            // Set after the collapse call, which also receives this constraint, so the distance
            // ends at kGraphButtonSpacing when shown and at 0 when collapsed.
            spacing->setConstant(kGraphButtonSpacing);
        }
    } else {
        platform::ui::setCollapsedHorizontally(*button, m_titleRowView->nextGraphButtonWidth(), spacing, true);
        spacing->setConstant(0);
    }
    m_contentView->leftContentView()->setNeedsLayout();
}

void MZRArticleDetailBaseViewController::updateAudioBookSection()
{
    // Applies only to audio book downloads that are available by subscription. For other articles
    // the labels keep what the price component put there.
    if (!m_article || m_article->shopType() != MZRShopTypeAudioBookDownloads || !m_article->availableViaSubscription()) {
        return;
    }
    if (m_subscriptionPriceLabel) {
        m_subscriptionPriceLabel->setText(m_article->abopreis());
    }
    if (m_subscriptionNoteLabel) {
        m_subscriptionNoteLabel->setAttributedText(gvk_attributedStringWithFontName(
            platform::localizedString(QStringLiteral("aritcle_detail_with_subscription")), QStringLiteral("FF")));
    }
}

void MZRArticleDetailBaseViewController::updateWriteReviewButtonTitle()
{
    // Without an article, or with an empty review list, the button invites the first review.
    const bool reviews = m_article && !m_article->reviews().empty();
    setLocalizedTitle(*m_writeReviewButton, reviews ? QStringLiteral("webshop_detail_write_review_button")
                                                    : QStringLiteral("webshop_detail_write_first_review_button"));
}

// E-books and audio book downloads share one text and books have their own. Types not named here,
// toys among them, fall to the extended text.
QString MZRArticleDetailBaseViewController::vatInfoKeyForShopType(MZRShopType shopType)
{
    switch (shopType) {
    case MZRShopTypeEBooks:
    case MZRShopTypeAudioBookDownloads:
        return QStringLiteral("article_detail_vat_info");
    case MZRShopTypeBooks:
        return QStringLiteral("article_detail_vat_info2");
    default:
        return QStringLiteral("article_detail_extended_vat_info");
    }
}

void MZRArticleDetailBaseViewController::updateVatInfo()
{
    if (!m_article) {
        return;
    }
    QString text = platform::localizedString(vatInfoKeyForShopType(m_article->shopType()));
    // If the article brings a text of its own, it follows after a blank line: "A" and "B" become
    // "A", an empty line, "B". The label's text is built anew each time, so nothing adds up over
    // repeated calls.
    if (!m_article->streichpreisBegruendung().isEmpty()) {
        text += QStringLiteral("\n\n") + m_article->streichpreisBegruendung();
    }
    m_vatInfoLabel->setText(text);
}

void MZRArticleDetailBaseViewController::updateContainerHeights()
{
    if (auto* audioSamples = audioSamplesTableViewController()) {
        // The table has to be resized first, because the height read on the next line is the
        // result of that.
        audioSamples->resizeTableView();
        m_audioSamplesHeightConstraint->setConstant(audioSamples->height());
    }
    updateReviewContainerHeights();
}

// Runs after set-up and also whenever a review list reports a new content height, for example
// after more reviews were loaded. That signal is connected after buildColumn, so both constraints
// exist by then. A missing list gets height 0.
void MZRArticleDetailBaseViewController::updateReviewContainerHeights()
{
    const auto heightOf = [](MZRArticleDetailReviewTableViewController* list) { return list ? list->contentHeight() : 0.0; };
    m_booksellerReviewsHeightConstraint->setConstant(heightOf(booksellerReviewTableViewController()));
    m_customerReviewsHeightConstraint->setConstant(heightOf(customerReviewTableViewController()));
}

MZRArticleDetailRecommendationsDisplayViewControllerProtocol* MZRArticleDetailBaseViewController::recommendationViewController() const
{
    // The interface is reached by dynamic_cast from the general child pointer. The result is null
    // if the child is missing or does not implement it.
    return dynamic_cast<MZRArticleDetailRecommendationsDisplayViewControllerProtocol*>(childForIdentifier(QStringLiteral("recommendations")));
}

// Follows the chain from child to display controller to data source and gives null as soon as one
// link is missing, so callers need a single check.
std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> MZRArticleDetailBaseViewController::recommendationsDataSource() const
{
    MZRArticleDetailRecommendationsDisplayViewControllerProtocol* recommendations = recommendationViewController();
    MZRArticleDetailRecommendationsDisplayViewController* display =
        recommendations ? recommendations->recommendationsDisplayViewController() : nullptr;
    return display ? display->dataSource() : nullptr;
}

void MZRArticleDetailBaseViewController::reloadRecommendations()
{
    MZRArticleDetailRecommendationsDisplayViewControllerProtocol* recommendations = recommendationViewController();
    MZRArticleDetailRecommendationsDisplayViewController* display =
        recommendations ? recommendations->recommendationsDisplayViewController() : nullptr;
    const auto source = recommendationsDataSource();
    // An empty list is loaded from the start through the collection controller. A list with
    // entries is left as it is, unless the branch below finds that its last load failed.
    if (display && source && source->displayData().isEmpty())
        display->articleCollectionViewController()->loadContentWithCompletion(nullptr);
    // A failed answer shows the complementing articles alone: the list is not empty, and
    // only this asks again.
    else if (const auto limited = std::dynamic_pointer_cast<MZRLimitedRecommendationCollectionDataSource>(source);
             limited && limited->lastLoadFailed())
        limited->loadMore();
}

// Called at the end of the set-up, when the visibility rules have already run, so the hidden test
// in the callback reflects the article just loaded.
void MZRArticleDetailBaseViewController::flashButtons()
{
    QPointer<MZRArticleDetailBaseViewController> self(this);
    platform::dispatchMainAfter(kFlashDelay, [self] {
        // A page closed within the delay, gone or not, has nothing on screen to pulse.
        if (!self || !self->m_onScreen) {
            return;
        }
        Button* buttons[] = {self->nextGraphButton(), self->m_userButtonsComponentView->readingSampleButton(),
                             self->m_userButtonsComponentView->audioSampleButton()};
        for (Button* button : buttons) {
            if (button && !button->isHidden()) {
                mzr_animationPulse(*button);
            }
        }
    });
}

// --- refreshes

void MZRArticleDetailBaseViewController::selectedStoreChanged(const std::shared_ptr<MZRStoreInfo>&)
{
    // The component reads the selected store itself.
    m_storeAvailabilityComponentView->updateAvailabilityInfo();
}

// Unpacks the store from the notification. If the key is missing, the variant yields a null
// pointer, which does no harm here because selectedStoreChanged ignores its argument.
void MZRArticleDetailBaseViewController::selectedMainStoreChanged(const platform::Notification& notification)
{
    selectedStoreChanged(notification.userInfo.value(kStoreInfoKey).value<std::shared_ptr<MZRStoreInfo>>());
}

void MZRArticleDetailBaseViewController::didBecomeActive()
{
    // Connected only between viewWillAppear and viewWillDisappear, so this concerns the page being
    // shown. The store availability is refreshed even when there is no helper.
    if (m_helper) {
        m_helper->loadFullMetaDataAndUpdateView();
    }
    m_storeAvailabilityComponentView->updateAvailabilityInfo();
}

// Brings a page that is already filled up to date: visibility first from the record at hand, then
// a reload through the helper, then the store and button states, which do not depend on that
// reload.
void MZRArticleDetailBaseViewController::didDisplay()
{
    updateViewVisibilities();
    if (m_helper) {
        m_helper->reloadArticle();
    }
    m_storeAvailabilityComponentView->updateAvailabilityInfo();
    updateWishlistAndShopingCartButtonIfNeeded();
}

void MZRArticleDetailBaseViewController::reloadArticle()
{
    if (m_helper) {
        m_helper->reloadArticle();
    }
}

void MZRArticleDetailBaseViewController::prepareForReuse()
{
    // The next article's record fills them again, also when the page comes back for the
    // article it showed: it loads that record anew.
    if (m_helper)
        m_helper->articleDidChange();
    if (const auto recommendations = recommendationsDataSource())
        recommendations->resetData();
    for (MZRArticleDetailReviewTableViewController* list : {booksellerReviewTableViewController(), customerReviewTableViewController()}) {
        if (!list)
            continue;
        // The data goes first and the cells are updated from it afterwards. In the other order the
        // old reviews would stay visible.
        list->dataSource().resetData();
        list->updateTableViewCells();
    }
    // Nothing of the article it showed may slide in with a swipe: a page for a place past
    // the loaded end gets its article, and its load, only once swiped to. Nor may the
    // list's next page load that article for it: the pager hands the list back with the page.
    setDataSource(nullptr);
    mzr_showActivityIndicator(*this);
}

void MZRArticleDetailBaseViewController::hideContent(bool)
{
}

void MZRArticleDetailBaseViewController::updateWishlistAndShopingCartButtonIfNeeded()
{
    // May be called before loadView has made the components. Both button views are created
    // together in createComponentViews, so testing one is enough.
    if (!m_shoppingCartButtonComponentView) {
        return;
    }
    m_shoppingCartButtonComponentView->updateButtonState();
    m_userButtonsComponentView->updateWishlistButtonState();
}

// --- actions

void MZRArticleDetailBaseViewController::showFullScreenImages()
{
    if (m_helper) {
        // The size of the cover as currently displayed is passed as the lower limit for the images
        // in the full-screen viewer.
        m_helper->showFullscreenImagesWithMinimumSize(
            m_coverImageComponentView->coverImageView()->coverImageFrame().size());
    }
}

void MZRArticleDetailBaseViewController::showReadingSample()
{
    if (m_helper) {
        m_helper->showReadingSample();
    }
}

void MZRArticleDetailBaseViewController::showTrailer()
{
    MZRArticleDetailViewControllerHelper::postNotImplemented(QStringLiteral("Trailer"));
}

void MZRArticleDetailBaseViewController::showFormatSelector()
{
    if (m_helper) {
        m_helper->showFormatSelector();
    }
}

void MZRArticleDetailBaseViewController::storeAvailabilityActionButtonPressed()
{
    if (m_helper) {
        m_helper->storeAvailabilityActionButtonPressed();
    }
}

void MZRArticleDetailBaseViewController::addToWishlist(Button* sender)
{
    if (!m_helper) {
        return;
    }
    // The completion can come after the page was closed, so it holds a QPointer and does nothing
    // if the page is gone. The same holds for addArticleToShoppingCart.
    QPointer<MZRArticleDetailBaseViewController> self(this);
    m_helper->addToWishlistFromButton(sender, [self] {
        if (self) {
            self->updateWishlistAndShopingCartButtonIfNeeded();
        }
    });
}

void MZRArticleDetailBaseViewController::addArticleToShoppingCart(Button* sender)
{
    if (!m_helper) {
        return;
    }
    QPointer<MZRArticleDetailBaseViewController> self(this);
    m_helper->addToShoppingCartFromButton(sender, [self] {
        if (self) {
            self->updateWishlistAndShopingCartButtonIfNeeded();
        }
    });
}

void MZRArticleDetailBaseViewController::writeReview()
{
    if (m_helper) {
        m_helper->writeReview();
    }
}

void MZRArticleDetailBaseViewController::searchForAuthors(Button* sender)
{
    if (m_helper) {
        m_helper->searchForAuthorsFromButton(sender);
    }
}

void MZRArticleDetailBaseViewController::openNextGraph()
{
    if (m_helper) {
        m_helper->openNextGraph();
    }
}

// These names have to match the keys of the table in performAction. They are listed in the error
// logged for an unknown action, so one missing here could be performed but would not be shown
// there.
QStringList MZRArticleDetailBaseViewController::actionNames() const
{
    return {QStringLiteral("showFullScreenImages"),
            QStringLiteral("showReadingSample"),
            QStringLiteral("showTrailer"),
            QStringLiteral("showFormatSelector"),
            QStringLiteral("storeAvailabilityActionButtonPressed"),
            QStringLiteral("addToWishlist"),
            QStringLiteral("addArticleToShoppingCart"),
            QStringLiteral("writeReview"),
            QStringLiteral("searchForAuthors"),
            QStringLiteral("openNextGraph")};
}

// Runs an action by name as if its button had been pressed. The result only tells whether an
// action was started: true does not mean that it succeeded, and false stands both for an unknown
// name and for a view not yet loaded.
bool MZRArticleDetailBaseViewController::performAction(const QString& name)
{
    // The sender of each action, as the buttons send it.
    using Action = std::function<void(MZRArticleDetailBaseViewController&)>;
    // Built once and shared by all pages, which is why each entry takes the page as a parameter
    // instead of capturing one.
    static const QHash<QString, Action> actions{
        {QStringLiteral("showFullScreenImages"), [](auto& page) { page.showFullScreenImages(); }},
        {QStringLiteral("showReadingSample"), [](auto& page) { page.showReadingSample(); }},
        {QStringLiteral("showTrailer"), [](auto& page) { page.showTrailer(); }},
        {QStringLiteral("showFormatSelector"), [](auto& page) { page.showFormatSelector(); }},
        {QStringLiteral("storeAvailabilityActionButtonPressed"),
         [](auto& page) { page.storeAvailabilityActionButtonPressed(); }},
        {QStringLiteral("addToWishlist"),
         [](auto& page) { page.addToWishlist(page.m_userButtonsComponentView->wishlistButton()); }},
        {QStringLiteral("addArticleToShoppingCart"),
         [](auto& page) { page.addArticleToShoppingCart(page.m_shoppingCartButtonComponentView->shoppingCartButton()); }},
        {QStringLiteral("writeReview"), [](auto& page) { page.writeReview(); }},
        {QStringLiteral("searchForAuthors"),
         [](auto& page) { page.searchForAuthors(page.titleComponentView()->creatorButton()); }},
        {QStringLiteral("openNextGraph"), [](auto& page) { page.openNextGraph(); }},
    };
    const auto found = actions.constFind(name);
    // The view must be loaded because several entries fetch a button from a component, and those
    // components do not exist before loadView.
    if (found == actions.cend() || !isViewLoaded()) {
        return false;
    }
    found.value()(*this);
    return true;
}
