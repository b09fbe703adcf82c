#pragma once

#include "ui/IndexPath.h"
#include "ui/TableViewDataSource.h"

#include <QString>
#include <QVariant>

#include <optional>

// What table screens ask of their data source beyond the table's own questions.
class MZRTableViewDataSource : public platform::ui::TableViewDataSource {
public:
    virtual QVariant objectForIndexPath(const platform::ui::IndexPath& indexPath) const = 0;
    // The path of the first equal object; none when no object equals it.
    virtual std::optional<platform::ui::IndexPath> indexPathForObject(const QVariant& object) const = 0;
    virtual void setCellReuseIdentifier(const QString& identifier, const platform::ui::IndexPath& indexPath) = 0;
    virtual QString cellReuseIdentifierForIndexPath(const platform::ui::IndexPath& indexPath) const = 0;
    virtual QString cellReuseIdentifier() const = 0;
    virtual void setCellReuseIdentifier(const QString& identifier) = 0;
};
