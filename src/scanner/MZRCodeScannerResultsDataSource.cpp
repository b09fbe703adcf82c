/*
 * Keeps the scan results shown in the grid and writes their changes to the stored list. Adding,
 * removing and clearing go through setArticles, which replaces the shown data and persists it in
 * one step, while loading only reads what is stored. When a grid is passed in, it is updated along
 * with the data, so that its item count stays in step. One more item after the articles carries
 * the delete-all button. Presses on it and on a card's remove button are reported to the delegate
 * rather than acted on here.
 */
#include "MZRCodeScannerResultsDataSource.h"

#include "MZRCodeScannerComponentViewController.h"
#include "MZRCodeScannerResultsCollectionViewCell.h"
#include "MZRScanResultsDeleteCell.h"

#include "MZRShopArticle.h"
#include "MZRShopArticleAbstractCellView.h"

#include "foundation/MainQueue.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"

#include <algorithm>

using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

// Set on a button once its action is wired, as cells and their buttons are reused.
const char* const kWiredProperty = "mzrScanResultsWired";

QVariantList variantList(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    QVariantList list;
    for (const auto& article : articles)
        list.append(QVariant::fromValue(article));
    return list;
}

// Ids are compared as numbers, so 42 and the text "42" match. An invalid id matches nothing, not
// even another invalid one, so an article without an id is never taken for one already listed.
bool sameId(const QVariant& a, const QVariant& b)
{
    return a.isValid() && b.isValid() && a.toLongLong() == b.toLongLong();
}

// Climbs from the widget itself through its parents to the nearest cell; null when there is none.
platform::ui::CollectionViewCell* cellHolding(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto* cell = qobject_cast<platform::ui::CollectionViewCell*>(widget))
            return cell;
    return nullptr;
}

} // namespace

MZRCodeScannerResultsDataSource::MZRCodeScannerResultsDataSource()
{
    // loadNextPage answers with the whole list, not with further entries, so a page has to replace
    // the data instead of extending it.
    setShouldReplaceData(true);
}

MZRCodeScannerResultsDataSource::~MZRCodeScannerResultsDataSource()
{
    m_delegate = nullptr;
}

std::vector<std::shared_ptr<MZRShopArticle>> MZRCodeScannerResultsDataSource::articles() const
{
    std::vector<std::shared_ptr<MZRShopArticle>> list;
    // Items holding no article are left out, so a position in this list equals the grid's item
    // index only while every shown item holds one.
    for (const QVariant& item : displayData())
        if (auto article = item.value<std::shared_ptr<MZRShopArticle>>())
            list.push_back(std::move(article));
    return list;
}

void MZRCodeScannerResultsDataSource::setArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    setDisplayData(variantList(articles));
    MZRCodeScannerComponentViewController::persistArticles(articles);
}

void MZRCodeScannerResultsDataSource::loadPersistedArticles(CollectionView* grid)
{
    // Goes past setArticles on purpose of the data flow: what was just read from the store need
    // not be written back to it.
    setDisplayData(variantList(MZRCodeScannerComponentViewController::storedArticles()));
    if (grid)
        grid->reloadData();
}

void MZRCodeScannerResultsDataSource::addArticleToResults(const std::shared_ptr<MZRShopArticle>& article,
                                                          CollectionView* grid, std::function<void()> batchFinished)
{
    // Null ends the call at once, and batchFinished is not called either.
    if (!article)
        return;
    std::vector<std::shared_ptr<MZRShopArticle>> list = articles();
    // List and grid change inside one block, since a batch compares the item count before it with
    // the count after it. The block captures locals by reference, so it has to run before this
    // method returns.
    const auto updates = [&] {
        const auto known = std::find_if(list.begin(), list.end(), [&](const auto& entry) {
            return sameId(entry->artikelId(), article->artikelId());
        });
        if (known == list.end()) {
            list.insert(list.begin(), article);
            if (grid)
                grid->insertItemsAtIndexPaths({IndexPath::forItem(0, 0)});
        } else if (known != list.begin()) {
            // The entry keeps what it had, its deprecated mark included: a find does not
            // refresh it.
            const qsizetype index = known - list.begin();
            // Brings the known entry to the front and shifts those before it back by one: with A,
            // B, C and a find of C at index 2 the list becomes C, A, B, which is the grid's move
            // from 2 to 0.
            std::rotate(list.begin(), known, known + 1);
            if (grid)
                grid->moveItemAtIndexPath(IndexPath::forItem(index, 0), IndexPath::forItem(0, 0));
        }
        // Reached in each case, also when the find is already in front and the grid has nothing to
        // move.
        setArticles(list);
    };
    if (grid)
        grid->performBatchUpdates(updates, [batchFinished = std::move(batchFinished)](bool) {
            if (batchFinished)
                batchFinished();
        });
    else {
        updates();
        // Put off to a later turn of the main queue, so that without a grid too the callback does
        // not run inside this call.
        if (batchFinished)
            platform::dispatchMainAsync(std::move(batchFinished));
    }
}

void MZRCodeScannerResultsDataSource::removeArticleAtIndex(qsizetype index, CollectionView* grid)
{
    std::vector<std::shared_ptr<MZRShopArticle>> list = articles();
    if (list.empty() || index < 0 || index >= qsizetype(list.size()))
        return;
    // The stored list changed under the shown one (a logout emptied it, say): the removal
    // goes to what is stored, or storing the shown list would bring back what went.
    std::vector<std::shared_ptr<MZRShopArticle>> stored = MZRCodeScannerComponentViewController::storedArticles();
    const auto sameEntry = [](const auto& a, const auto& b) { return sameId(a->artikelId(), b->artikelId()); };
    // Both ranges are given with their ends, so a different length counts as a difference, as does
    // the same set of ids in another order.
    if (!std::equal(stored.begin(), stored.end(), list.begin(), list.end(), sameEntry)) {
        const std::shared_ptr<MZRShopArticle> removed = list.at(index);
        // The entry is found by its id, as its index in the shown list means nothing in the stored
        // one. With A, B, C shown and C, B stored, removing index 1 leaves C, both shown and
        // stored.
        std::erase_if(stored, [&](const auto& entry) { return sameEntry(entry, removed); });
        setArticles(stored);
        // The shown list may now differ in more than one entry, so a single delete would not
        // describe the change to the grid.
        if (grid)
            grid->reloadData();
        return;
    }
    // The data shrinks in the same block that deletes the item, so the grid finds one item less
    // when the batch ends.
    const auto updates = [&] {
        list.erase(list.begin() + index);
        setArticles(list);
        if (grid)
            grid->deleteItemsAtIndexPaths({IndexPath::forItem(index, 0)});
    };
    if (grid)
        grid->performBatchUpdates(updates);
    else
        updates();
}

void MZRCodeScannerResultsDataSource::removeAllArticles(CollectionView* grid)
{
    setArticles({});
    if (grid)
        grid->reloadData();
}

std::shared_ptr<MZRShopArticle> MZRCodeScannerResultsDataSource::articleWithId(const QVariant& articleId) const
{
    for (const auto& article : articles())
        if (sameId(article->artikelId(), articleId))
            return article;
    return nullptr;
}

qsizetype MZRCodeScannerResultsDataSource::numberOfItemsInSection(CollectionView& collectionView, qsizetype section)
{
    // The extra item is the delete-all cell. It stays last when articles are added or removed, so
    // the grid updates above name only the article's own index.
    return MZRFetchMoreArrayCollectionViewDataSource::numberOfItemsInSection(collectionView, section) + 1;
}

platform::ui::CollectionViewCell* MZRCodeScannerResultsDataSource::cellForItemAtIndexPath(CollectionView& collectionView,
                                                                                           const IndexPath& indexPath)
{
    // The actions wired below belong to buttons that may outlive this data source; each checks
    // this token before it touches the object.
    const std::weak_ptr<int> alive = m_alive;
    if (indexPath.item() >= displayData().size()) {
        auto* cell = static_cast<MZRScanResultsDeleteCell*>(collectionView.dequeueReusableCellWithReuseIdentifier(
            QStringLiteral("MZRScanResultsDeleteCell"), indexPath));
        platform::ui::Button* button = cell->deleteButton();
        // A reused cell comes back with its action still attached. Without the mark each reuse
        // would add another, and one press would report several times.
        if (!button->property(kWiredProperty).toBool()) {
            button->setProperty(kWiredProperty, true);
            button->addTarget(button, [this, alive] {
                if (!alive.expired())
                    deleteAllResults();
            });
        }
        return cell;
    }
    platform::ui::CollectionViewCell* cell =
        MZRFetchMoreArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    if (!cell)
        return cell;
    if (auto* articleView = cell->findChild<MZRShopArticleAbstractCellView*>()) {
        platform::ui::Button* remove = articleView->removeDeprecatedArticleButton();
        if (remove && !remove->property(kWiredProperty).toBool()) {
            remove->setProperty(kWiredProperty, true);
            QPointer<CollectionView> grid = &collectionView;
            remove->addTarget(remove, [this, alive, remove, grid] {
                if (!alive.expired() && grid)
                    deleteDeprecatedArticle(*remove, *grid);
            });
        }
    }
    // Set on each pass, outside the wiring check, so a reused card also points to the current
    // controller. List cards have no button column and are passed over.
    if (auto* resultsCell = qobject_cast<MZRCodeScannerResultsCollectionViewCell*>(cell))
        resultsCell->setDelegate(m_componentViewController);
    return cell;
}

void MZRCodeScannerResultsDataSource::deleteAllResults()
{
    if (m_delegate)
        m_delegate->codeScannerResultsDataSourceDidPressDeleteButton(*this);
}

void MZRCodeScannerResultsDataSource::deleteDeprecatedArticle(platform::ui::Button& button, CollectionView& collectionView)
{
    platform::ui::CollectionViewCell* cell = cellHolding(&button);
    if (!cell || !m_delegate)
        return;
    // The index is looked up at the press, not when the button was wired, because the cell may
    // since have been reused or its article moved.
    const IndexPath indexPath = collectionView.indexPathForCell(cell);
    // A path without both section and item names no place in the grid, and an item past the
    // articles is the delete-all cell.
    if (indexPath.length() < 2 || indexPath.item() >= displayData().size())
        return;
    m_delegate->codeScannerResultsDataSourceDeleteArticleAtIndex(*this, indexPath.item());
}

void MZRCodeScannerResultsDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    // Answered on the next turn with the list as it is then, so a find made meanwhile
    // is not replaced by an older copy.
    const std::weak_ptr<int> alive = m_alive;
    platform::dispatchMainAsync([this, alive, completion = std::move(completion)] {
        // If the data source is gone by then, the completion is dropped without a call.
        if (!alive.expired())
            completion(displayData(), platform::Error());
    });
}
