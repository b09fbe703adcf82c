/*
 * Keeps the rules that say which key path fills which property or runs which block. Value rules
 * are numbered from 0 up and attribute rules from -1 down, and one hash lists both kinds under the
 * first component of their key path. Configurations can share one set of tables: adding a rule
 * goes through mutableTables(), which copies shared tables first, while a removal is only noted by
 * number in the configuration itself. For shared tables resolvedFor() joins the rules with a
 * class's properties once, and later mappings of that class reuse the join.
 */
#include "MZRJSONMappingConfiguration.h"

#include "MZRJSONMapping.h"

// A QVariant holding nullptr is valid and so differs from an empty QVariant. A block returning
// this has nothing stored; one returning an empty QVariant has the raw value stored.
QVariant mzr_JSONNull() { return QVariant::fromValue(nullptr); }

bool mzr_isJSONNull(const QVariant& value) { return value.typeId() == QMetaType::Nullptr; }

namespace {

QString firstComponentOf(const QString& keyPath)
{
    const qsizetype dot = keyPath.indexOf(u'.');
    return dot < 0 ? keyPath : keyPath.left(dot);
}

} // namespace

// Appending keeps rules of one kind under a component in the order they were added.
void MZRJSONMappingConfiguration::index(Tables& tables, const QString& keyPath, int rule)
{
    tables.byFirstComponent[firstComponentOf(keyPath)].append(rule);
}

// Code that adds or changes a rule must get the tables here. Afterwards they belong to this
// configuration alone, hold no removed rules and carry no join, so they can be edited in place.
MZRJSONMappingConfiguration::Tables& MZRJSONMappingConfiguration::mutableTables()
{
    if (m_tables && m_tables.use_count() == 1 && m_removed.isEmpty()) {
        // Changed in place: a join made before no longer holds.
        delete m_tables->resolved.exchange(nullptr);
    }
    if (!m_tables) {
        m_tables = std::make_shared<Tables>();
    } else if (m_tables.use_count() > 1 || !m_removed.isEmpty()) {
        // The copy closes the gaps that removed rules leave: of values 0, 1 and 2 with 1 removed,
        // 2 becomes 1. The hash is therefore built anew, and m_removed, whose numbers refer to the
        // old tables, is cleared only after both loops have read it.
        auto copy = std::make_shared<Tables>();
        for (int i = 0; i < int(m_tables->values.size()); ++i) {
            if (isRemoved(i))
                continue;
            copy->values.push_back(m_tables->values[std::size_t(i)]);
            index(*copy, copy->values.back().keyPath, int(copy->values.size()) - 1);
        }
        for (int i = 0; i < int(m_tables->attributes.size()); ++i) {
            if (isRemoved(-1 - i))
                continue;
            copy->attributes.push_back(m_tables->attributes[std::size_t(i)]);
            // The size after push_back gives the number: the first attribute is -1, the second -2.
            index(*copy, copy->attributes.back().keyPath, -int(copy->attributes.size()));
        }
        m_tables = std::move(copy);
        m_removed.clear();
    }
    return *m_tables;
}

// Finds or adds the value rule for a key path, so there is one per path. An existing rule keeps
// its place, block and class and only gets the new property key. The reference points into a
// vector and holds only until the next rule is added.
MZRJSONMappingConfiguration::ValueMapping& MZRJSONMappingConfiguration::valueMapping(const QString& keyPath,
                                                                                     const QString& propertyKey)
{
    Tables& tables = mutableTables();
    const auto found = tables.byFirstComponent.constFind(firstComponentOf(keyPath));
    if (found != tables.byFirstComponent.cend()) {
        for (const int rule : *found) {
            if (rule >= 0 && tables.values[std::size_t(rule)].keyPath == keyPath) {
                tables.values[std::size_t(rule)].propertyKey = propertyKey;
                return tables.values[std::size_t(rule)];
            }
        }
    }
    tables.values.push_back({keyPath, propertyKey, {}, {}});
    index(tables, keyPath, int(tables.values.size()) - 1);
    return tables.values.back();
}

void MZRJSONMappingConfiguration::addMappingFromAttributeKeyPath(const QString& keyPath, const QString& propertyKey)
{
    valueMapping(keyPath, propertyKey);
}

void MZRJSONMappingConfiguration::addMappingFromAttributeKeyPath(const QString& keyPath, const QString& propertyKey,
                                                                 TransformBlock block)
{
    ValueMapping& mapping = valueMapping(keyPath, propertyKey);
    // Block and class exclude each other, so setting one clears the other.
    mapping.block = std::move(block);
    mapping.objectClass = {};
}

void MZRJSONMappingConfiguration::addMappingFromAttributeKeyPath(const QString& keyPath, const QString& propertyKey,
                                                                 MZRJSONClass objectClass)
{
    ValueMapping& mapping = valueMapping(keyPath, propertyKey);
    mapping.objectClass = objectClass;
    mapping.block = nullptr;
}

void MZRJSONMappingConfiguration::setMappingForAttributeKeyPath(const QString& keyPath, AttributeBlock block)
{
    Tables& tables = mutableTables();
    const auto found = tables.byFirstComponent.constFind(firstComponentOf(keyPath));
    if (found != tables.byFirstComponent.cend()) {
        for (const int rule : *found) {
            // Only numbers below zero are compared. A value rule for the same path may stand
            // beside this one, and an update skips it only if this block handled the path.
            if (rule < 0 && tables.attributes[std::size_t(-1 - rule)].keyPath == keyPath) {
                tables.attributes[std::size_t(-1 - rule)].block = std::move(block);
                return;
            }
        }
    }
    tables.attributes.push_back({keyPath, std::move(block)});
    index(tables, keyPath, -int(tables.attributes.size()));
}

void MZRJSONMappingConfiguration::addMappingsFromConfiguration(const MZRJSONMappingConfiguration& rules)
{
    if (!rules.m_tables)
        return;
    // With no rules of its own, this configuration takes over the pointer instead of copying
    // rules. That sharing is what lets resolvedFor() make a join; a rule added later makes
    // mutableTables() copy. m_removed comes along because its numbers belong to those tables.
    if (!m_tables || (m_tables->values.empty() && m_tables->attributes.empty())) {
        m_tables = rules.m_tables;
        m_removed = rules.m_removed;
        return;
    }
    // Merging goes rule by rule, so an incoming rule updates one already here for the same key
    // path. Rules removed from `rules` are not brought in.
    for (const ValueMapping& mapping : rules.keyPathMappings()) {
        if (mapping.block)
            addMappingFromAttributeKeyPath(mapping.keyPath, mapping.propertyKey, mapping.block);
        else if (mapping.objectClass)
            addMappingFromAttributeKeyPath(mapping.keyPath, mapping.propertyKey, mapping.objectClass);
        else
            addMappingFromAttributeKeyPath(mapping.keyPath, mapping.propertyKey);
    }
    for (const AttributeMapping& mapping : rules.attributeMappings())
        setMappingForAttributeKeyPath(mapping.keyPath, mapping.block);
}

// Positions in the returned list are not rule numbers, because removed rules leave no gap.
std::vector<MZRJSONMappingConfiguration::ValueMapping> MZRJSONMappingConfiguration::keyPathMappings() const
{
    std::vector<ValueMapping> mappings;
    if (!m_tables)
        return mappings;
    for (int i = 0; i < int(m_tables->values.size()); ++i)
        if (!isRemoved(i))
            mappings.push_back(m_tables->values[std::size_t(i)]);
    return mappings;
}

std::vector<MZRJSONMappingConfiguration::AttributeMapping> MZRJSONMappingConfiguration::attributeMappings() const
{
    std::vector<AttributeMapping> mappings;
    if (!m_tables)
        return mappings;
    for (int i = 0; i < int(m_tables->attributes.size()); ++i)
        if (!isRemoved(-1 - i))
            mappings.push_back(m_tables->attributes[std::size_t(i)]);
    return mappings;
}

// A key path with both a value rule and an attribute rule appears twice.
QStringList MZRJSONMappingConfiguration::allAttributes() const
{
    QStringList keyPaths;
    for (const ValueMapping& mapping : keyPathMappings())
        keyPaths.append(mapping.keyPath);
    for (const AttributeMapping& mapping : attributeMappings())
        keyPaths.append(mapping.keyPath);
    return keyPaths;
}

void MZRJSONMappingConfiguration::removeAttributeMappings(const QStringList& keyPaths)
{
    if (!m_tables)
        return;
    for (const QString& keyPath : keyPaths) {
        const auto found = m_tables->byFirstComponent.constFind(firstComponentOf(keyPath));
        if (found == m_tables->byFirstComponent.cend())
            continue;
        // Marks both kinds of rule for exactly this path; removing "a" leaves "a.b" in force. The
        // tables stay untouched, so configurations sharing them still see the rule.
        for (const int rule : *found) {
            const QString& ruleKeyPath = rule >= 0 ? m_tables->values[std::size_t(rule)].keyPath
                                                   : m_tables->attributes[std::size_t(-1 - rule)].keyPath;
            if (ruleKeyPath == keyPath && !isRemoved(rule))
                m_removed.append(rule);
        }
    }
}

// Includes rules with a block or class too. valueMapping() keeps one rule per key path, so no
// entry overwrites another.
QHash<QString, QString> MZRJSONMappingConfiguration::valueMappings() const
{
    QHash<QString, QString> table;
    for (const ValueMapping& mapping : keyPathMappings())
        table.insert(mapping.keyPath, mapping.propertyKey);
    return table;
}

QStringList MZRJSONMappingConfiguration::blockMappings() const
{
    QStringList keyPaths;
    for (const ValueMapping& mapping : keyPathMappings())
        if (mapping.block)
            keyPaths.append(mapping.keyPath);
    return keyPaths;
}

QStringList MZRJSONMappingConfiguration::classMappings() const
{
    QStringList keyPaths;
    for (const ValueMapping& mapping : keyPathMappings())
        if (mapping.objectClass)
            keyPaths.append(mapping.keyPath);
    return keyPaths;
}

const MZRJSONMappingConfiguration::Resolved*
MZRJSONMappingConfiguration::resolvedFor(const MZRJSONPropertyTable& properties) const
{
    // Only rules shared by many mappings are worth joining; rules a single mapping made
    // for itself are read as they are.
    if (!m_tables || m_tables.use_count() < 2)
        return nullptr;
    // Acquire pairs with the exchange below, so a join made by another thread is seen completely
    // filled.
    const Resolved* resolved = m_tables->resolved.load(std::memory_order_acquire);
    // The tables hold one join, for the property table that asked first. Another class gets null,
    // and scan() looks its keys up separately.
    if (resolved)
        return resolved->properties == &properties ? resolved : nullptr;
    auto made = std::make_unique<Resolved>();
    made->properties = &properties;
    // add() returns the old position for a known key, so a rule and a property of the same name
    // meet in one entry. The reference holds only until the next call, which may resize byKey.
    const auto keyAt = [&made](const QString& key) -> Resolved::Key& {
        const auto position = std::size_t(made->keyIndex.add(key));
        if (position >= made->byKey.size())
            made->byKey.resize(position + 1);
        return made->byKey[position];
    };
    // These pointers into the hash stay good because shared tables are not edited, and
    // mutableTables() deletes the join before it edits tables in place.
    for (auto it = m_tables->byFirstComponent.cbegin(); it != m_tables->byFirstComponent.cend(); ++it)
        keyAt(it.key()).rules = &it.value();
    for (const QString& name : properties.names()) {
        const MZRJSONProperty* property = properties.find(name);
        if (property->plainKey)
            keyAt(name).plainKeyProperty = property;
    }
    // One entry per value rule, removed ones included, so that the rule number stays the index.
    // Null marks a property the class does not list.
    made->valueTargets.reserve(m_tables->values.size());
    for (const ValueMapping& mapping : m_tables->values)
        made->valueTargets.push_back(properties.find(mapping.propertyKey));
    // On success the tables own the join, hence release(). On failure `expected` holds the other
    // thread's join and `made` is freed on return.
    const Resolved* expected = nullptr;
    if (m_tables->resolved.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return made.release();
    // Another thread joined them first.
    return expected->properties == &properties ? expected : nullptr;
}
