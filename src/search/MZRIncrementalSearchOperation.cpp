#include "MZRIncrementalSearchOperation.h"

#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRShopArticleCollectionViewController.h"

#include "foundation/NotificationCenter.h"

MZRIncrementalSearchOperation::MZRIncrementalSearchOperation(std::optional<QString> searchTerm, QVariantMap searchOptions)
    : m_searchTerm(std::move(searchTerm)), m_searchOptions(std::move(searchOptions))
{
}

MZRIncrementalSearchOperation::~MZRIncrementalSearchOperation()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRIncrementalSearchOperation::start()
{
    const auto dataSource = m_dataSource.lock();
    if (isCancelled() || !m_articleCollectionViewController || !dataSource) {
        setExecuting(false);
        setFinished(true);
        return;
    }
    setExecuting(true);
    m_articleCollectionViewController->resetContent();
    dataSource->setSearchTerm(m_searchTerm);
    dataSource->setSearchOptions(m_searchOptions);
    // The grid keeps one load completion at a time and forgets it when it is shown
    // again; the data source's own end of the page always comes, so it finishes too.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification, [this](const platform::Notification&) { finish(); },
        static_cast<const MZRFetchMoreArrayCollectionViewDataSource*>(dataSource.get()));
    QPointer<MZRIncrementalSearchOperation> self(this);
    m_articleCollectionViewController->loadContentWithCompletion([self](bool) {
        if (self)
            self->finish();
    });
    // No page went out (the grid was loading already, or had nothing to load).
    if (!dataSource->isLoadingMore())
        finish();
}

void MZRIncrementalSearchOperation::finish()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (isFinished())
        return;
    setExecuting(false);
    setFinished(true);
}
