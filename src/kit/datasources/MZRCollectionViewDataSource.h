#pragma once

#include "ui/CollectionViewDataSource.h"
#include "ui/IndexPath.h"

#include <QString>
#include <QVariant>

#include <optional>

// What collection screens ask of their data source beyond the collection's own questions.
class MZRCollectionViewDataSource : public platform::ui::CollectionViewDataSource {
public:
    // An invalid QVariant when the path holds no object.
    virtual QVariant objectForIndexPath(const platform::ui::IndexPath& indexPath) const = 0;
    // The path of the first equal object; none when no object equals it.
    virtual std::optional<platform::ui::IndexPath> indexPathForObject(const QVariant& object) const = 0;
    virtual QString cellReuseIdentifier() const = 0;
    virtual void setCellReuseIdentifier(const QString& identifier) = 0;
    virtual bool showsArticlePosition() const = 0;
    virtual void setShowsArticlePosition(bool shows) = 0;
    // Read by the cells' screens; the data source itself does not act on it.
    virtual bool showsArticleMetaData() const = 0;
    virtual void setShowsArticleMetaData(bool shows) = 0;
};
