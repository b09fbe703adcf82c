/*
 * Turns the shared reading-sample list into display data and connects the buttons of cells and
 * footer to the delegate. The batch count decides how many entries are shown: loadMore raises it,
 * resetPaging puts it back to 1, and reloadData rebuilds the data from the list. A reset alone
 * rebuilds nothing, so reloadData has to follow it. Button actions are tied to a helper object
 * that this data source owns, so they end with it.
 */
#include "MZRReadingSamplesHistoryCollectionViewDataSource.h"

#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRHistoryFooterView.h"
#include "MZRHistoryLists.h"
#include "MZRReadingSampleHistoyCollectionViewCell.h"
#include "MZRReadingSamplesHistoryCollectionViewDataSourceDelegate.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"

#include <QPointer>

MZRReadingSamplesHistoryCollectionViewDataSource::MZRReadingSamplesHistoryCollectionViewDataSource()
    : m_targets(std::make_unique<QObject>())
{
}

MZRReadingSamplesHistoryCollectionViewDataSource::~MZRReadingSamplesHistoryCollectionViewDataSource() = default;

qint64 MZRReadingSamplesHistoryCollectionViewDataSource::currentNumberOfArticles() const
{
    // With a batch size of 20 and a maximum of 50, increments of 1, 2 and 3 give 20, 40 and 50.
    return mzr_history::shownAmount(m_increment, MZRConfiguration::defaultConfiguration().maxReadingSampleHistoryItems());
}

bool MZRReadingSamplesHistoryCollectionViewDataSource::isMoreDataAvailable() const
{
    // Negative amounts become 0 before the cast: -1 as an unsigned number would be huge and would
    // hide that there is more.
    return quint64(std::max<qint64>(currentNumberOfArticles(), 0))
        < MZRArticleList::defaultReadingSamplesHistory().contentCount();
}

quint64 MZRReadingSamplesHistoryCollectionViewDataSource::totalNumberOfItems() const
{
    // Counts the stored entries, which can be more than the ones shown.
    return MZRArticleList::defaultReadingSamplesHistory().contentCount();
}

void MZRReadingSamplesHistoryCollectionViewDataSource::loadMore()
{
    ++m_increment;
    reloadData();
}

void MZRReadingSamplesHistoryCollectionViewDataSource::reloadData()
{
    // Reads the whole list afresh, so entries added or removed since the last build are taken into
    // account.
    const MZRArticleListItems items = mzr_history::itemsNewestFirst(MZRArticleList::defaultReadingSamplesHistory());
    setDisplayData(mzr_history::articlesOfItems(items, currentNumberOfArticles()));
    // Called after the new display data is set, because the handler makes the list reload from it.
    loadMoreCompletionHandler()({}, {});
}

platform::ui::CollectionViewCell* MZRReadingSamplesHistoryCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        MZRFetchMoreArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    if (auto* sampleCell = qobject_cast<MZRReadingSampleHistoyCollectionViewCell*>(cell)) {
        platform::ui::Button* button = sampleCell->readingSampleButton();
        // The tag carries the item's index to openReadingSample. It is written at each use, so a
        // reused cell's button points to its new article.
        button->setTag(int(indexPath.item()));
        // A reused button still has the action from its earlier use; without this, one press would
        // open the sample several times.
        QObject::disconnect(button, nullptr, m_targets.get(), nullptr);
        button->addTarget(m_targets.get(), [this, button] { openReadingSample(*button); });
    }
    return cell;
}

platform::ui::CollectionReusableView* MZRReadingSamplesHistoryCollectionViewDataSource::viewForSupplementaryElementOfKind(
    platform::ui::CollectionView& collectionView, const QString& kind, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionReusableView* view =
        MZRFetchMoreArrayCollectionViewDataSource::viewForSupplementaryElementOfKind(collectionView, kind, indexPath);
    // Other supplementary views pass through as the base made them.
    if (auto* footer = qobject_cast<MZRHistoryFooterView*>(view)) {
        platform::ui::Button* button = footer->deleteButton();
        button->setTitle(platform::localizedString(QStringLiteral("history_delete_list")));
        // The footer may outlive the data source; the context object goes with it.
        footer->setDeleteAction([this, button, alive = QPointer<QObject>(m_targets.get())] {
            if (alive)
                deleteList(*button);
        });
        // The new title can change the button's width, so the footer has to lay itself out again.
        footer->setNeedsLayout();
    }
    return view;
}

void MZRReadingSamplesHistoryCollectionViewDataSource::deleteList(platform::ui::Button& button)
{
    if (m_delegate)
        m_delegate->didPressDeleteButton(*this, button);
}

void MZRReadingSamplesHistoryCollectionViewDataSource::openReadingSample(platform::ui::Button& button)
{
    // With a single section the tag alone finds the article. An index past the end gives an empty
    // value and so a null pointer, and the press is ignored.
    const auto article = displayData().value(button.tag()).value<std::shared_ptr<MZRShopArticle>>();
    if (article && m_delegate)
        m_delegate->openReadingSampleForArticle(*this, article);
}
