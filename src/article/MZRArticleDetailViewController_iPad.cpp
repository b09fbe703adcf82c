/*
 * Builds the tablet form of the article page: two scrolling columns, with the recommendations
 * taken out of the right one into a panel with its own header. The base class does the general
 * page work, and most overrides here run it first and then adjust the right column or the panel. A
 * press in the header is not applied directly: it is posted as a notification, which each loaded
 * page, the sender included, hears and passes to its panel, header and tablet view. Before the
 * view is loaded there is no tablet view, so methods that may run that early check for it.
 */
#include "MZRArticleDetailViewController_iPad.h"

#include "GVKTheming.h"
#include "MZRRecommendationViewState.h"
#include "MZRUnlimitedRecommendationCollectionDataSource.h"
#include "MZRShopArticle.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "ui/ColumnView.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TransitionCoordinator.h"
#include "ui/ViewLayout.h"

#include <QPointer>

#include <algorithm>

MZRArticleDetailViewController_iPad::MZRArticleDetailViewController_iPad(QObject* parent)
    : MZRArticleDetailBaseViewController(parent)
{
}

MZRArticleDetailViewController_iPad::~MZRArticleDetailViewController_iPad()
{
    // The notification blocks hold a plain this, so they must not outlive the page. This takes out
    // the one from viewDidLoad and a wait that performAction may have left registered.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

MZRArticleDetailView* MZRArticleDetailViewController_iPad::makeContentView()
{
    auto* view = new MZRArticleDetailView_iPad;
    // Nothing of an unfilled page shows, in either column.
    view->rightContentContainerView()->setHidden(true);
    // The right container stays hidden until successfullyLoadedFullMetaData shows it; hideContent
    // works on the column inside and leaves the container alone.
    return view;
}

void MZRArticleDetailViewController_iPad::buildColumn()
{
    // The base goes first: the recommendations view has to be made and placed in the column before
    // it can be taken out of it.
    MZRArticleDetailBaseViewController::buildColumn();
    // The recommendations have the panel to themselves, under its header.
    rightContentView()->removeArrangedView(m_recommendationsView);
    // prepareForSegue hands this header to the panel, so it has to exist by the time that segue
    // runs.
    m_recommendationHeaderView = new MZRRecommendationHeaderView_iPad(QRectF(0, 0, MZRArticleDetailView_iPad::kPanelWidth,
                                                                             MZRArticleDetailView_iPad::kHeaderHeight));
    m_recommendationHeaderView->setAccessibilityIdentifier(QStringLiteral("recommendationHeaderView"));
    m_recommendationHeaderView->setBackgroundColor(platform::ui::Color::whiteColor());
    m_recommendationHeaderView->setTitle(platform::localizedString(QStringLiteral("webshop_detail_reco_header_title")),
                                         MZRRecommendationViewStateOpen);
    m_recommendationHeaderView->setMaximizeButtonTitle(platform::localizedString(QStringLiteral("generic_more_text")),
                                                       MZRRecommendationViewStateOpen);
    m_recommendationHeaderView->setMaximizeButtonTitle(platform::localizedString(QStringLiteral("generic_less_text")),
                                                       MZRRecommendationViewStateMaximized);
    // State changes made in the header come back through recommendationHeaderViewDidChangeToState.
    m_recommendationHeaderView->setDelegate(this);
    // The separator shows in portrait only. The same rule is applied again in viewWillAppear and
    // during a size transition, so a change to it belongs in all three places.
    m_recommendationHeaderView->separator()->setHidden(tabletView()->isLandscape());
    m_recommendationsView->setBackgroundColor(platform::ui::Color::whiteColor());
    tabletView()->setRecommendationsViews(m_recommendationHeaderView, m_recommendationsView);
}

platform::ui::ViewController* MZRArticleDetailViewController_iPad::makeRecommendationsScreen()
{
    // prepareForSegue and recommendationsPanel both cast to this type. With a screen of another
    // type the casts give null, and the calls to the panel are skipped without a sign.
    return new MZRArticleDetailRecommendationsComponentViewController_iPad;
}

void MZRArticleDetailViewController_iPad::prepareForSegue(const QString& identifier, platform::ui::ViewController* destination)
{
    MZRArticleDetailBaseViewController::prepareForSegue(identifier, destination);
    if (auto* panel = qobject_cast<MZRArticleDetailRecommendationsComponentViewController_iPad*>(destination))
        panel->setHeaderView(m_recommendationHeaderView);
}

MZRArticleDetailRecommendationsComponentViewController_iPad* MZRArticleDetailViewController_iPad::recommendationsPanel() const
{
    // Looked up anew at each call, not kept, so no stale pointer can remain. The result is null
    // when there is no such child or it has another type, and callers have to check for that.
    return qobject_cast<MZRArticleDetailRecommendationsComponentViewController_iPad*>(
        childForIdentifier(QStringLiteral("recommendations")));
}

int MZRArticleDetailViewController_iPad::numberOfRowsNeeded() const
{
    // The header's notification carries this number to the other pages; without a panel it is 0.
    return recommendationsPanel() ? recommendationsPanel()->numberOfRowsNeeded() : 0;
}

void MZRArticleDetailViewController_iPad::connectActions()
{
    MZRArticleDetailBaseViewController::connectActions();
    m_userButtonsComponentView->audioSampleButton()->addTarget(this, [this] { showAudioSamples(); });
}

void MZRArticleDetailViewController_iPad::viewDidLoad()
{
    MZRArticleDetailBaseViewController::viewDidLoad();
    // From any sender: every tablet page in memory, the pager's neighbours too, follows
    // the panel a user changed.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRRecommendationViewStateChangedNotification,
        [this](const platform::Notification& notification) { recommendationViewStateChanged(notification); });
}

void MZRArticleDetailViewController_iPad::viewWillAppear(bool animated)
{
    MZRArticleDetailBaseViewController::viewWillAppear(animated);
    // Covered, or a neighbour in the pager, the page heard of no turn.
    m_recommendationHeaderView->separator()->setHidden(tabletView()->isLandscape());
    // Runs at each appearance, not only the first, so a page coming back on screen also starts
    // with a reset panel.
    if (auto* panel = recommendationsPanel())
        panel->reset();
}

void MZRArticleDetailViewController_iPad::viewWillTransitionToSize(const QSizeF& size,
                                                                   platform::ui::TransitionCoordinator& coordinator)
{
    MZRArticleDetailBaseViewController::viewWillTransitionToSize(size, coordinator);
    // The block may run after the page has gone, hence the guarded pointer in place of this.
    QPointer<MZRArticleDetailViewController_iPad> self(this);
    coordinator.animateAlongsideTransition([self] {
        if (!self || !self->isViewLoaded())
            return;
        // Read inside the block because the orientation is asked of the tablet view and not worked
        // out from the size passed in.
        self->m_recommendationHeaderView->separator()->setHidden(self->tabletView()->isLandscape());
        self->updateContainerHeights();
    });
}

int MZRArticleDetailViewController_iPad::recommendationViewState() const
{
    // Gives 0 while the view is not loaded, and does not load it.
    return tabletView() ? int(tabletView()->recommendationViewState()) : 0;
}

void MZRArticleDetailViewController_iPad::setRecommendationViewState(int state)
{
    // Without animation and followed by a reset of the panel, unlike the path through the
    // notification, which animates and does not reset. Nothing is posted, so other pages keep
    // their state.
    setRecommendationViewState(unsigned(state), false);
    if (auto* panel = recommendationsPanel())
        panel->reset();
}

void MZRArticleDetailViewController_iPad::setRecommendationViewState(unsigned state, bool animated)
{
    // Asking for the view loads it; the header and tablet view used below without a check exist
    // only after that. No notification may be posted from this method: the notification's handler
    // calls it, and a post would come back here without end.
    view();
    if (auto* panel = recommendationsPanel())
        panel->setRecommendationViewState(state);
    m_recommendationHeaderView->setState(state);
    tabletView()->setRecommendationViewState(state, animated);
}

void MZRArticleDetailViewController_iPad::recommendationViewStateChanged(const platform::Notification& notification)
{
    // A page not yet loaded is left out; going on would make setRecommendationViewState load its
    // view just for this.
    if (!tabletView())
        return;
    // The row count goes in before the state, so that the tablet view already has it when the
    // animated change starts. A notification without the key counts as 0 rows.
    tabletView()->setNumberOfRecoRows(notification.userInfo.value(MZRRecommendationViewStateNumberOfRowsKey).toInt());
    const unsigned state = notification.userInfo.value(MZRRecommendationViewStateNewStateKey).toUInt();
    setRecommendationViewState(state, true);
    if (state == MZRRecommendationViewStateOpen)
        if (auto* panel = recommendationsPanel())
            panel->loadIfEmpty();
}

void MZRArticleDetailViewController_iPad::recommendationHeaderViewDidChangeToState(MZRRecommendationHeaderView_iPad& header,
                                                                                   unsigned state)
{
    if (auto* panel = recommendationsPanel())
        panel->updateVisibleItems();
    // This page's own panel also changes through this post, since viewDidLoad observes any sender.
    // The row count is the one from this page's panel, so all listening pages get the same number.
    platform::NotificationCenter::defaultCenter().post(
        MZRRecommendationViewStateChangedNotification, &header,
        {{MZRRecommendationViewStateNewStateKey, state}, {MZRRecommendationViewStateNumberOfRowsKey, numberOfRowsNeeded()}});
}

void MZRArticleDetailViewController_iPad::successfullyLoadedFullMetaData()
{
    // Undoes the hiding done in makeContentView, before the base fills the page.
    tabletView()->rightContentContainerView()->setHidden(false);
    MZRArticleDetailBaseViewController::successfullyLoadedFullMetaData();
    if (auto* panel = recommendationsPanel()) {
        // The panel needs its article before it is asked to load. After prepareForReuse has set it
        // to null, this is where it gets one again.
        panel->setupWithArticle(m_article);
        panel->loadIfEmpty();
    }
}

void MZRArticleDetailViewController_iPad::reloadRecommendations()
{
    // Passes no article on; the panel uses the one it got in successfullyLoadedFullMetaData.
    if (auto* panel = recommendationsPanel())
        panel->loadIfEmpty();
}

void MZRArticleDetailViewController_iPad::updateViewVisibilities()
{
    MZRArticleDetailBaseViewController::updateViewVisibilities();
    // Comes after the base call so that it has the last word: an audio book download covered by a
    // subscription shows the online availability whatever the base decided. updateAudioBookSection
    // writes the subscription text into that same component.
    if (m_article && m_article->shopType() == MZRShopTypeAudioBookDownloads && m_article->availableViaSubscription())
        m_onlineAvailabilityComponentView->setComponentViewHidden(false);
}

void MZRArticleDetailViewController_iPad::updateAudioBookSection()
{
    // For other shop types the section is left as it is, and the base version is not run either.
    if (!m_article || m_article->shopType() != MZRShopTypeAudioBookDownloads)
        return;
    // Three cases in all: another shop type changes nothing, an audio book outside the
    // subscription hides the download section, and one within it gets the base's section plus the
    // subscription text.
    if (!m_article->availableViaSubscription()) {
        m_audioBookDownloadComponentView->setComponentViewHidden(true);
        return;
    }
    MZRArticleDetailBaseViewController::updateAudioBookSection();
    if (auto* label = m_onlineAvailabilityComponentView->onlineAvailabilityLabel()) {
        // The two halves of the text have different fonts, so they are built separately and joined
        // into one attributed string.
        platform::ui::AttributedString text = gvk_attributedStringWithFontName(
            platform::localizedString(QStringLiteral("aritcle_detail_subscription_info_1")), QStringLiteral("FEm"));
        text.append(gvk_attributedStringWithFontName(platform::localizedString(QStringLiteral("aritcle_detail_subscription_info_2")),
                                                     QStringLiteral("FCt")));
        label->setAttributedText(text);
    }
}

QList<MZRArticleDetailComponentView*> MZRArticleDetailViewController_iPad::componentViews() const
{
    QList<MZRArticleDetailComponentView*> components = MZRArticleDetailBaseViewController::componentViews();
    // Adds the components arranged in the right column; arranged views of other kinds, such as
    // plain separators, fail the cast and are skipped. The recommendations view is not found here,
    // as buildColumn removed it from the column.
    if (rightContentView())
        for (platform::ui::View* view : rightContentView()->arrangedViews())
            if (auto* component = qobject_cast<MZRArticleDetailComponentView*>(view))
                components.append(component);
    return components;
}

void MZRArticleDetailViewController_iPad::hideContent(bool hide)
{
    if (!m_contentView)
        return;
    m_contentView->leftContentView()->setHidden(hide);
    // A page reused from the pool would keep the article it showed before in it.
    if (rightContentView())
        rightContentView()->setHidden(hide);
    // The recommendations and their header lie outside the right column since buildColumn, so
    // hiding the column does not cover them.
    m_recommendationsView->setHidden(hide);
    m_recommendationHeaderView->setHidden(hide);
    m_contentView->setNeedsLayout();
}

void MZRArticleDetailViewController_iPad::prepareForReuse()
{
    MZRArticleDetailBaseViewController::prepareForReuse();
    // Without this the panel would keep the previous article until the next full record arrives.
    if (auto* panel = recommendationsPanel())
        panel->setupWithArticle(nullptr);
    // The next article starts at the top of both columns.
    if (tabletView()) {
        // Each scroll view is asked for its own top instead of being set to zero, because
        // setViewContentInsetWithProposedInsets gives both columns a top inset. The casts give the
        // list's two entries one common type.
        for (platform::ui::ScrollView* scrollView : {static_cast<platform::ui::ScrollView*>(m_contentView->contentScrollView()),
                                                      static_cast<platform::ui::ScrollView*>(tabletView()->rightContentScrollView())})
            scrollView->setContentOffset(scrollView->minimumContentOffset());
    }
}

void MZRArticleDetailViewController_iPad::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    if (!tabletView())
        return;
    // Only the top of the proposed insets is used. The bottom is worked out here: 0 inside a tab
    // bar in landscape, the portrait extra alone inside one in portrait, and both constants added
    // together in portrait without a tab bar.
    double bottom = tabBarController() ? 0 : kBottomInsetOutsideTabBar;
    if (!tabletView()->isLandscape())
        bottom += kPortraitExtraBottomInset;
    const QMarginsF columns(0, insets.top(), 0, bottom);
    for (platform::ui::ScrollView* scrollView : {static_cast<platform::ui::ScrollView*>(m_contentView->contentScrollView()),
                                                  static_cast<platform::ui::ScrollView*>(tabletView()->rightContentScrollView())}) {
        scrollView->setContentInset(columns);
        scrollView->setScrollIndicatorInsets(columns);
    }
}

void MZRArticleDetailViewController_iPad::showAudioSamples()
{
    if (!tabletView())
        return;
    auto* scrollView = tabletView()->rightContentScrollView();
    QRectF target = m_audioSamplesComponentView->frame();
    // The section's frame is relative to the right column, so the column's origin is added to get
    // a place in the scroll view. A section at y 900 in a column at y 20 gives 920.
    target.translate(rightContentView()->frame().topLeft());
    // Half the visible height, whatever the section's own: with 700 visible, the 350 from the
    // section's top down are brought into view, so its start shows with room below it.
    target.setHeight(scrollView->bounds().height() / 2);
    scrollView->scrollRectToVisible(target, true);
}

void MZRArticleDetailViewController_iPad::willLoadMoreReviewsInArticleDetailReviewTableViewController(
    MZRArticleDetailReviewTableViewController&)
{
    // Kept for didLoadMoreReviewsInArticleDetailReviewTableViewController, which puts the column
    // back here once the list has grown.
    if (tabletView())
        m_originalOffset = tabletView()->rightContentScrollView()->contentOffset();
}

void MZRArticleDetailViewController_iPad::didLoadMoreReviewsInArticleDetailReviewTableViewController(
    MZRArticleDetailReviewTableViewController&)
{
    // The separator stays only while there are customer reviews above and more bookseller reviews
    // to load.
    if (m_article)
        m_customerReviewsSeparatorView->setHidden(m_article->customerReviews().empty() || !booksellerReviewsCanLoadMore());
    // After the layout pass the grown list brings, which would move the column.
    QPointer<MZRArticleDetailViewController_iPad> self(this);
    // Copied now, so that another load starting before the block runs cannot change the place it
    // restores.
    const QPointF offset = m_originalOffset;
    platform::dispatchMainAfter(0, [self, offset] {
        if (self && self->tabletView())
            self->tabletView()->rightContentScrollView()->setContentOffset(offset);
    });
}

void MZRArticleDetailViewController_iPad::articleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list,
                                                                                 const platform::ui::IndexPath& indexPath,
                                                                                 const platform::ui::IndexPath&)
{
    if (!tabletView()) {
        list.updateTableViewCells();
        return;
    }
    auto* scrollView = tabletView()->rightContentScrollView();
    // Taken before the cells update, since the new heights may move the column.
    const QPointF saved = scrollView->contentOffset();
    list.updateTableViewCells();
    // The list's new height first, so that the row is where it will be drawn.
    m_contentView->layoutIfNeeded();
    platform::ui::TableView* table = list.tableView();
    // The row's top in the scroll view's coordinates, comparable with the content offset.
    const double top = table->convertPointToView(table->rectForRowAtIndexPath(indexPath).topLeft(), scrollView).y();
    // Only the row's top decides. With an offset of 300 and 700 visible, a top at 500 leaves the
    // column where it was, while one at 250 or at 1000 makes the column scroll to that row.
    const bool outOfView = top < saved.y() || top >= saved.y() + scrollView->bounds().height();
    // A closed review shortens the column: neither place may lie past its new end.
    const double lowest = scrollView->minimumContentOffset().y();
    // A column shorter than the screen could have a maximum below its minimum, and std::clamp is
    // undefined for reversed bounds.
    const double highest = std::max(lowest, scrollView->maximumContentOffset().y());
    // If closing a review leaves 200 as the highest offset, a saved 300 ends at 200.
    scrollView->setContentOffset(QPointF(saved.x(), std::clamp(outOfView ? top : saved.y(), lowest, highest)));
}

QStringList MZRArticleDetailViewController_iPad::actionNames() const
{
    // These names have to match the strings compared in performAction; a new action needs both.
    return MZRArticleDetailBaseViewController::actionNames() << QStringLiteral("showAudioSamples")
                                                             << QStringLiteral("collapseRecommendations")
                                                             << QStringLiteral("maximizeRecommendations");
}

bool MZRArticleDetailViewController_iPad::performAction(const QString& name)
{
    // False tells the caller that nothing was done; the actions below need the loaded views.
    if (!isViewLoaded())
        return false;
    if (name == QLatin1String("showAudioSamples")) {
        showAudioSamples();
        return true;
    }
    // The header's two buttons, pressed once the first page is in: the rows the panel
    // needs come with it.
    if (name == QLatin1String("collapseRecommendations") || name == QLatin1String("maximizeRecommendations")) {
        const bool collapse = name == QLatin1String("collapseRecommendations");
        // The press may come later, from the notification, when the header could be gone.
        QPointer<MZRRecommendationHeaderView_iPad> header(m_recommendationHeaderView);
        const auto press = [header, collapse] {
            if (!header)
                return;
            if (collapse)
                header->onCollapseButtonToggleAction();
            else
                header->onMaximizeButtonToggleAction();
        };
        auto* panel = recommendationsPanel();
        // With no load under way there is no finish to wait for, so the press happens at once.
        if (!panel || !panel->dataSource()->isLoadingMore()) {
            press();
            return true;
        }
        // Observed by the page, so that a page that goes first takes the wait along: the
        // panel's data source may be gone and another made where it was.
        auto* center = &platform::NotificationCenter::defaultCenter();
        // The block needs its own id to unregister, but the id is known only after addObserver
        // returns, so both share this holder. The block unregisters before pressing, so later
        // loads do not press again. It is bound to the panel's data source as sender, and a load
        // finishing elsewhere does not set it off.
        auto observer = std::make_shared<platform::NotificationCenter::ObserverId>(0);
        *observer = center->addObserver(
            this, MZRLoadMoreFinishedNotification,
            [center, observer, press](const platform::Notification&) {
                center->removeObserver(*observer);
                press();
            },
            static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(panel->dataSource().get())));
        // True means the action was accepted; the press itself is still to come.
        return true;
    }
    return MZRArticleDetailBaseViewController::performAction(name);
}
