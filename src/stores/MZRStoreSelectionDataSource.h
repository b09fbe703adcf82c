#pragma once

#include "MZRNestedArrayTableViewDataSource.h"

#include <QHash>
#include <QPointer>

#include <memory>

class MZRShopArticle;

namespace platform::ui {
class TableView;
}

// The store picker's rows: sections of stores (and regions). With a reference article
// each store row asks once for the article's availability in that store as it comes into
// view, shows the turning icon meanwhile, and keeps the answer. Answers are kept per
// store, and answers to rows that have since been replaced are dropped.
class MZRStoreSelectionDataSource : public MZRNestedArrayTableViewDataSource {
public:
    explicit MZRStoreSelectionDataSource(std::shared_ptr<MZRShopArticle> referenceArticle = nullptr);
    ~MZRStoreSelectionDataSource() override;

    const std::shared_ptr<MZRShopArticle>& referenceArticle() const { return m_referenceArticle; }

    // New rows: the kept answers go, and answers still on their way will be dropped.
    void setDisplayData(const QVariantList& data);
    // Replaces the rows of one section (sections up to it are added empty). Only new
    // store rows drop the kept answers: regions arriving beside the stores re-check nothing.
    void setRowsOfSection(qsizetype section, const QVariantList& rows);
    qsizetype numberOfRowsOfSection(qsizetype section) const;

    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;

    void checkAvailabilityOfArticleAtIndexPath(const platform::ui::IndexPath& indexPath, const QString& storeId,
                                               platform::ui::TableView& tableView);
    void setAvailability(uint availability, const platform::ui::IndexPath& indexPath, platform::ui::TableView& tableView);
    uint availabilityForIndexPath(const platform::ui::IndexPath& indexPath) const;
    bool hasAvailabilityForIndexPath(const platform::ui::IndexPath& indexPath) const;

private:
    QString storeIdAt(const platform::ui::IndexPath& indexPath) const;
    void setAvailabilityForStore(uint availability, const QString& storeId, platform::ui::TableView* tableView);

    std::shared_ptr<MZRShopArticle> m_referenceArticle;
    // By store number.
    QHash<QString, uint> m_availabilities;
    quint64 m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
