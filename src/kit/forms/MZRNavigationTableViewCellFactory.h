#pragma once

#include <QString>

namespace platform::ui {
class TableViewCell;
}

// Picks and makes the cell of a navigation row type. The navigation cells provide
// the one the app uses; the data source only knows this interface.
class MZRNavigationTableViewCellFactory {
public:
    static constexpr quint64 kLastNavigationTableType = 9;

    virtual ~MZRNavigationTableViewCellFactory() = default;

    // The class name of the cell showing that row type; empty above the last type.
    virtual QString cellClassNameForType(quint64 type) const = 0;
    // A new cell for the type, carrying resuseIdentifierForType; nullptr above the last type.
    virtual platform::ui::TableViewCell* navigationTableViewCellWithType(quint64 type) const = 0;

    // The type's digits follow the class name, so cells are reused within one type only.
    QString resuseIdentifierForType(quint64 type) const
    {
        if (type > kLastNavigationTableType)
            return QString();
        return cellClassNameForType(type) + QString::number(type);
    }
};
