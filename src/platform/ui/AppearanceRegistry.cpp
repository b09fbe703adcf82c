#include "ui/AppearanceRegistry.h"

#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <tuple>

namespace platform::ui {

namespace {

AppearanceRegistry* gOverride = nullptr;

// A class in a namespace also answers to its plain name. Compared in place: this runs for
// every entry and every step up from each view class.
bool sameClass(const char* qualified, const QString& wanted)
{
    const QLatin1String name(qualified);
    if (name.size() == wanted.size())
        return name == wanted;
    const qsizetype prefix = name.size() - wanted.size();
    return prefix >= 2 && name.right(wanted.size()) == wanted && name.at(prefix - 1) == u':'
        && name.at(prefix - 2) == u':' && !wanted.contains(QLatin1String("::"));
}

// Steps from the class up to the named class: 0 for the class itself, -1 when it is
// not of that class.
int classDistance(const QMetaObject* meta, const QString& className)
{
    for (int distance = 0; meta; meta = meta->superClass(), ++distance) {
        if (sameClass(meta->className(), className))
            return distance;
    }
    return -1;
}

} // namespace

AppearanceRegistry& AppearanceRegistry::shared()
{
    static AppearanceRegistry registry;
    return gOverride ? *gOverride : registry;
}

void AppearanceRegistry::setShared(AppearanceRegistry* registry) { gOverride = registry; }

void AppearanceRegistry::setValue(const QString& className, const QString& key, const QVariant& value)
{
    store({className, QString(), key, value});
}

void AppearanceRegistry::setValueWhenContainedIn(const QString& containerClassName, const QString& className,
                                                 const QString& key, const QVariant& value)
{
    store({className, containerClassName, key, value});
}

void AppearanceRegistry::store(Entry entry)
{
    // Setting the same thing again replaces it and counts as set last.
    std::erase_if(m_entries, [&](const Entry& e) {
        return e.className == entry.className && e.containerClassName == entry.containerClassName && e.key == entry.key;
    });
    m_entries.push_back(std::move(entry));
    m_distances.clear();
}

const AppearanceRegistry::Distances& AppearanceRegistry::distancesFor(const QMetaObject* meta) const
{
    // Every view entering a hierarchy asks, and there are few classes but many views:
    // the class names are compared once per class.
    auto found = m_distances.find(meta);
    if (found == m_distances.end()) {
        Distances distances;
        distances.toClass.reserve(m_entries.size());
        distances.toContainer.reserve(m_entries.size());
        for (const Entry& entry : m_entries) {
            distances.toClass.push_back(classDistance(meta, entry.className));
            distances.toContainer.push_back(
                entry.containerClassName.isEmpty() ? -1 : classDistance(meta, entry.containerClassName));
        }
        found = m_distances.emplace(meta, std::move(distances)).first;
    }
    return found->second;
}

QVariantMap AppearanceRegistry::settingsFor(const QWidget& view) const
{
    return settingsFor(*view.metaObject(), view.parentWidget());
}

QVariantMap AppearanceRegistry::settingsFor(const QMetaObject& partClass, const QWidget& container) const
{
    return settingsFor(partClass, &container);
}

QVariantMap AppearanceRegistry::settingsFor(const QMetaObject& viewClass, const QWidget* parent) const
{
    // Larger tuples are more specific; distances count negatively.
    using Rank = std::tuple<bool, int, int, int, size_t>;
    std::vector<std::pair<Rank, const Entry*>> matches;

    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        const int distance = distancesFor(&viewClass).toClass[index];
        if (distance < 0)
            continue;
        if (entry.containerClassName.isEmpty()) {
            matches.push_back({Rank{false, 0, 0, -distance, index}, &entry});
            continue;
        }
        int depth = 1;
        for (const QWidget* ancestor = parent; ancestor; ancestor = ancestor->parentWidget(), ++depth) {
            const int containerDistance = distancesFor(ancestor->metaObject()).toContainer[index];
            if (containerDistance >= 0) {
                matches.push_back({Rank{true, -depth, -containerDistance, -distance, index}, &entry});
                break;
            }
        }
    }

    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVariantMap settings;
    for (const auto& [rank, entry] : matches)
        settings.insert(entry->key, entry->value);
    return settings;
}

} // namespace platform::ui
