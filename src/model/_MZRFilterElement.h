/*
 * Declares the stored side of one filter value: its texts, an active flag, a hit count and the
 * link to its filter. Flag and count are variants so that "unknown" can be told from false or
 * zero, and each has a second pair of accessors working with plain C++ types.
 */
#pragma once

#include "MZRJSONMapping.h"

#include "store/ManagedObjectContext.h"

#include <QString>
#include <QVariant>

#include <memory>

class MZRFilter;
class MZRFilterElement;
using MZRFilterElementID = platform::store::ObjectID<MZRFilterElement>;

// What the entity "MZRFilterElement" stores of one filter value.
class _MZRFilterElement : public platform::store::ManagedObject, public MZRJSONMappable {
public:
    // Passed to the base's to-one accessors in the .cpp file.
    enum Relationship { Filter };

    static QString entityName() { return QStringLiteral("MZRFilterElement"); }
    static platform::store::EntityDescription entityDescription();
    static std::shared_ptr<MZRFilterElement> insertInManagedObjectContext(platform::store::ManagedObjectContext* moc_);
    static const platform::store::EntityDescription*
    entityInManagedObjectContext(const platform::store::ManagedObjectContext* moc_);
    // Replaces the base's untyped ID with one tied to MZRFilterElement.
    MZRFilterElementID objectID() const { return MZRFilterElementID(ManagedObject::objectID()); }

    // Numbers, invalid when unknown.
    const QVariant& active() const { return m_active; }
    void setActive(const QVariant& active) { m_active = active; }
    // An invalid variant reads as false, so unknown and inactive look alike here; active() tells
    // them apart.
    bool activeValue() const { return m_active.toBool(); }
    // Leaves a valid variant behind; going back to unknown takes setActive() with an invalid one.
    void setActiveValue(bool active) { m_active = active; }
    const QVariant& hits() const { return m_hits; }
    void setHits(const QVariant& hits) { m_hits = hits; }
    // Narrows to 32 bits, so hits() is the one to use for the stored value as it is.
    qint32 hitsValue() const { return qint32(mzr_number::integerValue(m_hits)); }
    // Widened to 64 bits so that the variant holds a 64-bit integer.
    void setHitsValue(qint32 hits) { m_hits = qint64(hits); }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& parameterName() const { return m_parameterName; }
    void setParameterName(const QString& parameterName) { m_parameterName = parameterName; }
    const QString& parameterValue() const { return m_parameterValue; }
    void setParameterValue(const QString& parameterValue) { m_parameterValue = parameterValue; }

    std::shared_ptr<MZRFilter> filter() const;
    void setFilter(const std::shared_ptr<MZRFilter>& filter);

private:
    QVariant m_active;
    QVariant m_hits;
    QString m_name;
    QString m_parameterName;
    QString m_parameterValue;
};
