#pragma once

#include "MZRTableViewDataSource.h"

#include <QHash>
#include <QVariantList>

#include <memory>

// One array shown in one section; each cell fills itself from its row's object.
// Identifiers must be registered with the table.
class MZRArrayTableViewDataSource : public MZRTableViewDataSource {
public:
    const QVariantList& displayData() const { return m_displayData; }
    void setDisplayData(const QVariantList& data) { m_displayData = data; }

    QString cellReuseIdentifier() const override { return m_cellReuseIdentifier; }
    void setCellReuseIdentifier(const QString& identifier) override { m_cellReuseIdentifier = identifier; }
    // Per-row identifiers; null until one is set.
    const QHash<platform::ui::IndexPath, QString>* cellReuseIdentifierStorage() const
    {
        return m_cellReuseIdentifierStorage.get();
    }

    QVariant objectForIndexPath(const platform::ui::IndexPath& indexPath) const override;
    std::optional<platform::ui::IndexPath> indexPathForObject(const QVariant& object) const override;
    void setCellReuseIdentifier(const QString& identifier, const platform::ui::IndexPath& indexPath) override;
    QString cellReuseIdentifierForIndexPath(const platform::ui::IndexPath& indexPath) const override;

    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;

protected:
    // Dequeues a registered cell and lets it fill itself from the object.
    static platform::ui::TableViewCell* preparedCell(platform::ui::TableView& tableView, const QString& identifier,
                                                     const platform::ui::IndexPath& indexPath, const QVariant& object);

private:
    QVariantList m_displayData;
    QString m_cellReuseIdentifier;
    std::unique_ptr<QHash<platform::ui::IndexPath, QString>> m_cellReuseIdentifierStorage;
};
