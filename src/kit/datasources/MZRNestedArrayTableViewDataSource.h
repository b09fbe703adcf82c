#pragma once

#include "MZRArrayTableViewDataSource.h"

#include <QStringList>

// An array of arrays, one inner array (a QVariantList) per section. Section i uses the
// i-th identifier of cellReuseIdentifierForSections, or the last one past its end; the
// per-row identifiers of the flat variant are not consulted.
class MZRNestedArrayTableViewDataSource : public MZRArrayTableViewDataSource {
public:
    using MZRArrayTableViewDataSource::setCellReuseIdentifier;

    // The first section's identifier.
    QString cellReuseIdentifier() const override;
    void setCellReuseIdentifier(const QString& identifier) override;

    const QStringList& cellReuseIdentifierForSections() const { return m_cellReuseIdentifierForSections; }
    void setCellReuseIdentifierForSections(const QStringList& identifiers) { m_cellReuseIdentifierForSections = identifiers; }
    const QStringList& titlesForSections() const { return m_titlesForSections; }
    void setTitlesForSections(const QStringList& titles) { m_titlesForSections = titles; }

    QVariant objectForIndexPath(const platform::ui::IndexPath& indexPath) const override;
    std::optional<platform::ui::IndexPath> indexPathForObject(const QVariant& object) const override;

    qsizetype numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
    QString titleForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;

private:
    QStringList m_cellReuseIdentifierForSections;
    QStringList m_titlesForSections;
};
