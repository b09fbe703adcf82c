#pragma once

#include "MZRJSONMapping.h"

#include <QString>
#include <QVariant>

// An entry of an inspiration module: a category id and its title.
class MZRInspirationModuleSubElement : public MZRJSONObject<MZRInspirationModuleSubElement> {
public:
    // A number, invalid when unknown.
    const QVariant& navigationsId() const { return m_navigationsId; }
    void setNavigationsId(const QVariant& id) { m_navigationsId = id; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QVariant m_navigationsId;
    QString m_title;
};
