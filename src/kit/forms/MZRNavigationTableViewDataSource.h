#pragma once

#include "MZRNavigationTableCellItem.h"

#include "ui/TableViewDataSource.h"

#include <QList>
#include <QMap>

class MZRNavigationTableViewCellFactory;

// Serves a grouped table from a flat list of row items. A row's place is its item's
// index path, not its position in the list, which keeps insertion order.
class MZRNavigationTableViewDataSource : public platform::ui::TableViewDataSource {
public:
    using Item = std::shared_ptr<MZRNavigationTableCellItem>;

    // The factory must outlive the data source; the navigation cells' own one by default.
    explicit MZRNavigationTableViewDataSource(const MZRNavigationTableViewCellFactory* cellFactory = nullptr);

    const MZRNavigationTableViewCellFactory* cellFactory() const { return m_cellFactory; }
    void setCellFactory(const MZRNavigationTableViewCellFactory* cellFactory) { m_cellFactory = cellFactory; }

    const QList<Item>& navigationItems() const { return m_navigationItems; }
    const QMap<qsizetype, QString>& footerTexts() const { return m_footerTexts; }
    const QMap<qsizetype, QString>& sectionTitles() const { return m_sectionTitles; }

    // Appended below the section's last row; type 9 makes a segmented item.
    Item addNavigationItemWithTitle(const QString& title, quint64 type, qsizetype section);
    void addNavigationItem(const Item& item);
    // Empty when the section has no items.
    QList<Item> navigationItemsInSection(qsizetype section) const;
    Item navigationItemForIndexPath(const platform::ui::IndexPath& indexPath) const;
    QList<Item> navigationItemsWithType(quint64 type) const;
    // Replaces the item standing at the same path; nothing when none stands there.
    void updateTableItem(const Item& item);
    // Closes the gap: later rows of the section move up by one.
    void removeNavigationItemAtIndexPath(const platform::ui::IndexPath& indexPath);
    // A null string removes the entry.
    void setTitleForSection(const QString& title, qsizetype section);
    void setFooterTextForSection(const QString& text, qsizetype section);
    void clearNavigation();
    bool hasNavigationItems() const { return !m_navigationItems.isEmpty(); }

    qsizetype numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    // A ticked tenant row (type 6) is also selected in the table, which tells a cell it
    // shows whether its row is selected; so the tick survives showing and reloading.
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
    QString titleForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    QString titleForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;

    // A pooled cell of the type's identifier, else a new one from the factory.
    platform::ui::TableViewCell* cellForNavigationTableType(quint64 type, platform::ui::TableView& tableView) const;

private:
    const MZRNavigationTableViewCellFactory* m_cellFactory;
    QList<Item> m_navigationItems;
    QMap<qsizetype, QString> m_footerTexts;
    QMap<qsizetype, QString> m_sectionTitles;
};
