/*
 * Shows two histories in one collection view and answers for its cell sizes, heading and footer
 * heights and button presses. The data source builds the sections from the stored lists and calls
 * back here as its delegate whenever a heading button is supplied or pressed. A full rebuild goes
 * through reloadData, which resets the source, refills it, refreshes the view, tells the page's
 * own delegate and then settles the empty notice. A change of width takes a shorter path that
 * keeps the batches already shown. Sizes are derived from the source's current sections, so the
 * source has to be rebuilt before the view is.
 */
#include "MZRHistoryArticleCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRArticleList.h"
#include "MZRHistoryLists.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRHistoryCollectionViewDataSource.h"
#include "MZRHistoryFooterView.h"
#include "MZRHistoryGroupHeaderView.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRReadingSampleHistoyCollectionViewCell.h"
#include "MZRReadingSamplesHistoryViewController.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

using platform::ui::CollectionView;

// The base is initialised before the member, so it gets its copy of the pointer before the move
// empties the parameter.
MZRHistoryArticleCollectionViewController::MZRHistoryArticleCollectionViewController(
    std::shared_ptr<MZRHistoryCollectionViewDataSource> dataSource, QObject* parent)
    : MZRShopArticleCollectionViewController(dataSource, kShopType, parent), m_historyDataSource(std::move(dataSource))
{
    m_historyDataSource->setDelegate(this);
}

MZRHistoryArticleCollectionViewController::~MZRHistoryArticleCollectionViewController()
{
    // The source is shared and may outlive this screen, so its pointer back is cleared. If another
    // screen has taken over as delegate meanwhile, that one is left in place.
    if (m_historyDataSource->delegate() == this)
        m_historyDataSource->setDelegate(nullptr);
}

void MZRHistoryArticleCollectionViewController::viewDidLoad()
{
    // The grid or list belongs to this page, starts as grid and is not stored.
    setExclusiveLayoutMode(true);
    // The footer also carries the delete button, so it has to stay once there is nothing more to
    // load.
    setAlwaysDisplaysFooter(true);
    MZRShopArticleCollectionViewController::viewDidLoad();
    // The source measures this view's width to count the cells of the reading-sample row; without
    // it the width counts as 0.
    m_historyDataSource->setCollectionView(collectionView());
    // A screen appears before its list has its width: the row is counted again once it has.
    collectionView()->installEventFilter(this);
}

bool MZRHistoryArticleCollectionViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == collectionView()) {
        // The second argument must match the one the source uses in its own reloadData. With
        // different values the two counts could disagree for good, and each resize would rebuild
        // the page.
        const unsigned fits = MZRUtils::numberOfArticleCellsInRowForWidth(collectionView()->bounds().width(), 0.0);
        // The batches shown stay: only the row changes.
        if (fits != m_historyDataSource->numberOfArticleCellsInRow() && !m_historyDataSource->displayData().isEmpty()) {
            // This calls the source directly and not this class's reloadData, which would go back
            // to one batch. After it the stored count equals the one computed here, so further
            // resizes that fit the same number of cells do nothing.
            m_historyDataSource->reloadData();
            // The cell width depends on the new count, so the old layout is dropped before the
            // view asks for its cells again.
            collectionView()->collectionViewLayout()->invalidateLayout();
            collectionView()->reloadData();
            // The rebuild ends like a loaded page, which clears the alerts.
            updateEmptyNotice();
        }
    }
    // The event is only observed: it goes on to the base, whose answer decides whether it is
    // consumed.
    return MZRShopArticleCollectionViewController::eventFilter(watched, event);
}

void MZRHistoryArticleCollectionViewController::viewWillAppear(bool animated)
{
    MZRShopArticleCollectionViewController::viewWillAppear(animated);
    reloadData();
}

void MZRHistoryArticleCollectionViewController::registerCollectionViewCells()
{
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
    CollectionView* collection = collectionView();
    collection->registerCellClass<MZRReadingSampleHistoyCollectionViewCell>(
        mzr_defaultReuseIdentifier<MZRReadingSampleHistoyCollectionViewCell>());
    // Two heading classes are registered for the same element kind, and the reuse identifier tells
    // them apart: this one for the group headings, the label one for the days.
    collection->registerSupplementaryViewClass<MZRHistoryGroupHeaderView>(CollectionView::elementKindSectionHeader,
                                                                          mzr_defaultReuseIdentifier<MZRHistoryGroupHeaderView>());
    collection->registerSupplementaryViewClass<MZRLabelCollectionHeaderView>(
        CollectionView::elementKindSectionHeader, MZRLabelCollectionHeaderView::defaultReuseIdentifier());
    // The history footer is registered under the load-more footer's identifier, after the base's
    // registrations. The source lets its base class supply the footer and then casts it to
    // MZRHistoryFooterView; under another identifier that cast would fail and the delete button
    // would get no action.
    collection->registerSupplementaryViewClass<MZRHistoryFooterView>(CollectionView::elementKindSectionFooter,
                                                                     MZRLoadMoreFooterView::defaultReuseIdentifier());
}

// The handler is dropped without being called; news of fresh content goes out through the delegate
// call in reloadData.
void MZRHistoryArticleCollectionViewController::loadContentWithCompletion(LoadContentCompletion handler)
{
    (void)handler;
}

void MZRHistoryArticleCollectionViewController::reloadData()
{
    // The reset has to come before the rebuild, which reads the batch count to decide how many
    // articles to show.
    m_historyDataSource->resetData();
    m_historyDataSource->reloadData();
    // Before the view is loaded the source is still rebuilt, and just the refresh of the view is
    // skipped.
    if (isViewLoaded())
        collectionView()->reloadData();
    // The listener is told after source and view agree, so it can read the new content from
    // either.
    if (MZRShopArticleCollectionViewControllerDelegate* listener = delegate())
        listener->webShopCategoryCollectionViewControllerDidLoadArticles(*this);
    updateEmptyNotice();
}

void MZRHistoryArticleCollectionViewController::updateEmptyNotice()
{
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    if (!alerts)
        return;
    // The count comes from the stored lists and not from the shown sections, so a row with room
    // for no cell does not pass for an empty history.
    if (m_historyDataSource->totalNumberOfItems() != 0) {
        alerts->removeFloatingAlertWithIdentifier(kArticleHistoryFloatingAlert);
        return;
    }
    // The notice is already up, and a second push would stack another one with the same
    // identifier.
    if (alerts->containsFloatingAlertWithIdentifier(kArticleHistoryFloatingAlert))
        return;
    GVKFloatingAlert alert(kArticleHistoryFloatingAlert);
    alert.setTitle(platform::localizedString(QStringLiteral("history_empty_title")));
    alert.setMessage(platform::localizedString(QStringLiteral("history_empty_message")));
    alert.setClosable(false);
    // Other alerts are cleared first so that the notice stands alone.
    alerts->removeAllFloatingAlerts();
    alerts->pushFloatingAlert(alert);
}

// --- Sizes ---------------------------------------------------------------------------

QSizeF MZRHistoryArticleCollectionViewController::readingSampleCellSize()
{
    // Before the first rebuild, or on a view narrower than one cell, the count is 0.
    const quint64 count = std::max<quint64>(1, m_historyDataSource->numberOfArticleCellsInRow());
    // Rounding down keeps the row from growing wider than the view: with a width of 1000 and 3
    // cells each gets 333, together 999, and the third still fits.
    const double width = MZRUtils::transformedSizeFromView(view()).width();
    return QSizeF(std::floor(width / double(count)), MZRReadingSampleHistoyCollectionViewCell::defaultCellSize().height());
}

std::optional<QSizeF> MZRHistoryArticleCollectionViewController::sizeForItemAtIndexPath(CollectionView& collectionView,
                                                                                        platform::ui::CollectionViewLayout& layout,
                                                                                        const platform::ui::IndexPath& indexPath)
{
    (void)collectionView;
    (void)layout;
    if (indexPath.section() == MZRHistoryCollectionViewDataSource::kReadingSamplesSection)
        return readingSampleCellSize();
    // The articles of the days get no size from this class.
    return std::nullopt;
}

std::optional<QSizeF> MZRHistoryArticleCollectionViewController::referenceSizeForHeaderInSection(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    (void)collectionView;
    (void)layout;
    // Sections 0 and 2 hold no items and exist for their group headings; the reading samples sit
    // between them and the days follow. The first day section is empty only when no article is
    // shown, since a day is created together with its first article. It can therefore speak for
    // all the days.
    const auto& source = *m_historyDataSource;
    const bool hasSamples = !source.articlesInSection(MZRHistoryCollectionViewDataSource::kReadingSamplesSection).isEmpty();
    const bool hasArticles = !source.articlesInSection(MZRHistoryCollectionViewDataSource::kFirstDaySection).isEmpty();
    if (section == 0 && hasSamples)
        return QSizeF(kHeaderWidth, kGroupHeaderHeight);
    if (section == 2 && hasArticles)
        return QSizeF(kHeaderWidth, kGroupHeaderHeight);
    if (section >= MZRHistoryCollectionViewDataSource::kFirstDaySection && hasArticles)
        return QSizeF(kHeaderWidth, kDayHeaderHeight);
    // The reading-sample section ends here, as its heading belongs to section 0, and so do
    // headings whose content is empty.
    return QSizeF(kHeaderWidth, 0);
}

std::optional<QSizeF> MZRHistoryArticleCollectionViewController::referenceSizeForFooterInSection(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    const auto& source = *m_historyDataSource;
    // With no sections yet this compares with -1, which no section matches. With reading samples
    // alone there is no footer either, as its delete button concerns the articles.
    const bool last = section == source.displayData().size() - 1;
    if (!last || source.articlesInSection(MZRHistoryCollectionViewDataSource::kFirstDaySection).isEmpty())
        return QSizeF(0, 0);
    return MZRShopArticleCollectionViewController::referenceSizeForFooterInSection(collectionView, layout, section);
}

// --- Buttons -------------------------------------------------------------------------

bool MZRHistoryArticleCollectionViewController::isDisplayingAllReadingSamples() const
{
    // The row is cut to the cells that fit, so equal counts mean nothing was left out. With room
    // for 3, a history of 5 gives 3 against 5 and is false; a history of 2 gives 2 against 2 and
    // is true.
    return quint64(m_historyDataSource->articlesInSection(MZRHistoryCollectionViewDataSource::kReadingSamplesSection).size())
        == MZRArticleList::defaultReadingSamplesHistory().contentCount();
}

void MZRHistoryArticleCollectionViewController::updateLayoutButton(platform::ui::Button& button)
{
    // Both group headings share one reusable class, so this button may come back with the "more"
    // text of the reading-sample heading. The title is cleared for that reason, as the image is in
    // the opposite case.
    button.setTitle(QString());
    button.setImage(platform::ui::Image::imageNamed(m_layoutToggleButtonState == 1 ? QStringLiteral("BtnGridActive")
                                                                                     : QStringLiteral("BtnListActive")));
    button.setAccessibilityIdentifier(QStringLiteral("historyLayoutToggle"));
}

void MZRHistoryArticleCollectionViewController::didDisplayLayoutButton(MZRHistoryCollectionViewDataSource& dataSource,
                                                                       platform::ui::Button& button)
{
    (void)dataSource;
    updateLayoutButton(button);
}

void MZRHistoryArticleCollectionViewController::didPressLayoutButton(MZRHistoryCollectionViewDataSource& dataSource,
                                                                     platform::ui::Button& button)
{
    (void)dataSource;
    // The state flips before it is used, so the layout and the button's image both follow the new
    // value.
    m_layoutToggleButtonState = m_layoutToggleButtonState == 0 ? 1 : 0;
    setLayoutMode(m_layoutToggleButtonState);
    updateLayoutButton(button);
}

void MZRHistoryArticleCollectionViewController::didDisplayReadingSamplesActionButton(
    MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button)
{
    (void)dataSource;
    // The same test decides what the button shows here and what a press does, so the two have to
    // change together: close image and delete when the row is complete, "more" and the full list
    // otherwise.
    if (isDisplayingAllReadingSamples()) {
        button.setTitle(QString());
        button.setImage(platform::ui::Image::imageNamed(QStringLiteral("icn_floatingalert_close")));
    } else {
        button.setTitle(platform::localizedString(QStringLiteral("generic_more_text")));
        button.setImage(platform::ui::Image());
    }
    button.setAccessibilityIdentifier(QStringLiteral("historyReadingSamplesAction"));
}

void MZRHistoryArticleCollectionViewController::didPressReadingSamplesActionButton(
    MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button)
{
    (void)dataSource;
    (void)button;
    if (isDisplayingAllReadingSamples()) {
        showDeleteWarningForArticleList(MZRArticleList::defaultReadingSamplesHistory());
        return;
    }
    // This is checked before the screen is created, because without a navigation controller
    // nothing would take it over.
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    platform::ui::ViewController* screen = new MZRReadingSamplesHistoryViewController;
    // On an iPad the search container wraps the history screen, and the container is what gets
    // pushed.
    if (MZRUtils::isDeviceiPad())
        screen = new MZRBaseSearchViewController_iPad(screen);
    navigation->pushViewController(screen, true);
}

void MZRHistoryArticleCollectionViewController::didPressDeleteButton(MZRHistoryCollectionViewDataSource& dataSource,
                                                                     platform::ui::Button& button)
{
    (void)dataSource;
    (void)button;
    // This concerns the viewed articles alone; the reading samples are deleted from their own
    // heading.
    showDeleteWarningForArticleList(MZRArticleList::defaultArticleHistory());
}

void MZRHistoryArticleCollectionViewController::openReadingSampleForArticle(MZRHistoryCollectionViewDataSource& dataSource,
                                                                            const std::shared_ptr<MZRShopArticle>& article)
{
    (void)dataSource;
    // The hook may be unset, and then a press does nothing.
    if (const auto& show = MZRArticleFeatureHooks::shared().showModalReadingSample)
        show(article, *this);
}

void MZRHistoryArticleCollectionViewController::showDeleteWarningForArticleList(MZRArticleList& list)
{
    // The callback runs the full rebuild, so the page returns to one batch and the empty notice is
    // decided anew.
    mzr_history::showDeleteWarningForArticleList(*this, list, [this] { reloadData(); });
}
