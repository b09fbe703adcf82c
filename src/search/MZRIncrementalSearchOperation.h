#pragma once

#include "MZRAsynchronousOperation.h"
#include "MZRShopArticleCollectionViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class MZRSearchArticleCollectionViewDataSource;

// One search on the results screen's serial queue: it empties the list, hands term and
// options to the data source and loads the first page, and finishes once that page has
// come or failed. A cancelled operation that has not started finishes without a request.
class MZRIncrementalSearchOperation : public MZRAsynchronousOperation {
    Q_OBJECT
public:
    MZRIncrementalSearchOperation(std::optional<QString> searchTerm, QVariantMap searchOptions);
    ~MZRIncrementalSearchOperation() override;

    MZRShopArticleCollectionViewController* articleCollectionViewController() const { return m_articleCollectionViewController; }
    void setArticleCollectionViewController(MZRShopArticleCollectionViewController* controller)
    {
        m_articleCollectionViewController = controller;
    }
    std::shared_ptr<MZRSearchArticleCollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<MZRSearchArticleCollectionViewDataSource>& dataSource) { m_dataSource = dataSource; }
    const std::optional<QString>& searchTerm() const { return m_searchTerm; }
    const QVariantMap& searchOptions() const { return m_searchOptions; }

    void start() override;

private:
    void finish();

    QPointer<MZRShopArticleCollectionViewController> m_articleCollectionViewController;
    std::weak_ptr<MZRSearchArticleCollectionViewDataSource> m_dataSource;
    std::optional<QString> m_searchTerm;
    QVariantMap m_searchOptions;
};
