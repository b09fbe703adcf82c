/*
 * Shows the full reading-sample history as a grid and carries out what its data source reports
 * from the buttons. Cells and footer come from the data source, whose delegate this controller is:
 * a press on delete leads to a warning and then to a reset, a press on a cover's button to the
 * hook that shows the sample. The controller shares ownership of the data source, while the data
 * source holds it by a plain pointer that the destructor must clear.
 */
#include "MZRReadingSamplesHistoryArticleCollectionViewController.h"

#include "MZRArticleFeatureHooks.h"
#include "MZRArticleList.h"
#include "MZRHistoryLists.h"
#include "MZRHistoryFooterView.h"
#include "MZRReadingSampleHistoyCollectionViewCell.h"
#include "MZRReadingSamplesHistoryCollectionViewDataSource.h"

#include "ui/CollectionView.h"


// The base is initialised before the member, so it gets a copy of the pointer and the member can
// then take the parameter by move. The data source must not be null, as the body uses it at once.
MZRReadingSamplesHistoryArticleCollectionViewController::MZRReadingSamplesHistoryArticleCollectionViewController(
    std::shared_ptr<MZRReadingSamplesHistoryCollectionViewDataSource> dataSource, QObject* parent)
    : MZRShopArticleCollectionViewController(dataSource, kShopType, parent), m_historyDataSource(std::move(dataSource))
{
    m_historyDataSource->setDelegate(this);
}

MZRReadingSamplesHistoryArticleCollectionViewController::~MZRReadingSamplesHistoryArticleCollectionViewController()
{
    // The data source may live on through other owners and would keep a dangling pointer. A
    // delegate set by someone else in the meantime is left in place.
    if (m_historyDataSource->delegate() == this)
        m_historyDataSource->setDelegate(nullptr);
}

MZRShopArticleCellClass MZRReadingSamplesHistoryArticleCollectionViewController::readingSampleCellClass()
{
    return MZRShopArticleCellClass::of<MZRReadingSampleHistoyCollectionViewCell>();
}

MZRShopArticleCellClass MZRReadingSamplesHistoryArticleCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    (void)mode;
    return readingSampleCellClass();
}

void MZRReadingSamplesHistoryArticleCollectionViewController::viewDidLoad()
{
    // Both options are set before the base's viewDidLoad, so they already hold while it sets up
    // the view.
    setExclusiveLayoutMode(true);
    setAlwaysDisplaysFooter(true);
    MZRShopArticleCollectionViewController::viewDidLoad();
    m_historyDataSource->setCollectionView(collectionView());
}

void MZRReadingSamplesHistoryArticleCollectionViewController::registerCollectionViewCells()
{
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
    // Registered under the load-more footer's identifier, so a footer dequeued by that name is an
    // MZRHistoryFooterView, the type the data source looks for when it sets up the delete button.
    collectionView()->registerSupplementaryViewClass<MZRHistoryFooterView>(
        platform::ui::CollectionView::elementKindSectionFooter, MZRLoadMoreFooterView::defaultReuseIdentifier());
}

// The handler is not called, so nothing may wait for it.
void MZRReadingSamplesHistoryArticleCollectionViewController::loadContentWithCompletion(LoadContentCompletion handler)
{
    (void)handler;
}

void MZRReadingSamplesHistoryArticleCollectionViewController::resetContent()
{
    MZRShopArticleCollectionViewController::resetContent();
    // The display data is rebuilt before the collection view reloads, or the view would show the
    // old entries again. The delegate is told last, when both are up to date.
    m_historyDataSource->reloadData();
    collectionView()->reloadData();
    if (MZRShopArticleCollectionViewControllerDelegate* listener = delegate())
        listener->webShopCategoryCollectionViewControllerDidLoadArticles(*this);
}

void MZRReadingSamplesHistoryArticleCollectionViewController::showDeleteWarningForArticleList(MZRArticleList& list)
{
    mzr_history::showDeleteWarningForArticleList(*this, list, [this] {
        // Set before the reset, because resetContent calls the delegate, which may ask
        // didDeleteList() right then.
        m_didDeleteList = true;
        resetContent();
    });
}

void MZRReadingSamplesHistoryArticleCollectionViewController::didPressDeleteButton(
    MZRReadingSamplesHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button)
{
    (void)dataSource;
    (void)button;
    // The same shared list that the data source builds its items from.
    showDeleteWarningForArticleList(MZRArticleList::defaultReadingSamplesHistory());
}

void MZRReadingSamplesHistoryArticleCollectionViewController::openReadingSampleForArticle(
    MZRReadingSamplesHistoryCollectionViewDataSource& dataSource, const std::shared_ptr<MZRShopArticle>& article)
{
    (void)dataSource;
    // The hook can be unset; the press then does nothing.
    if (const auto& show = MZRArticleFeatureHooks::shared().showModalReadingSample)
        show(article, *this);
}
