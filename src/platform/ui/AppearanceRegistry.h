#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <unordered_map>
#include <vector>

class QWidget;
struct QMetaObject;

namespace platform::ui {

// Look settings for whole classes of views, set once at launch and taken by each
// view when it enters a view hierarchy: "every Label's textColor", or "every
// Button inside an MZROptionsNavigationBar gets this tintColor". Keys are the
// property names the view classes understand (View::kBackgroundColorKey …).
//
// Class names are those of Q_OBJECT (a view class without Q_OBJECT answers with its
// base class's name); a name without namespace also matches the class in any
// namespace, so "Label" matches platform::ui::Label. An entry for a base class
// applies to its subclasses.
//
// When several entries set the same key for a view, the most specific wins:
//   1. an entry naming a containing class beats one that does not;
//   2. between containing entries, the one matched by the nearer ancestor, then the
//      one naming the ancestor's own class rather than a base class of it;
//   3. then the entry naming the view's own class rather than a base class;
//   4. then the entry set last.
class AppearanceRegistry {
public:
    static AppearanceRegistry& shared();
    // Lets a test use its own registry; nullptr gives the process's registry back.
    static void setShared(AppearanceRegistry* registry);

    void setValue(const QString& className, const QString& key, const QVariant& value);
    void setValueWhenContainedIn(const QString& containerClassName, const QString& className, const QString& key,
                                 const QVariant& value);
    void clear()
    {
        m_entries.clear();
        m_distances.clear();
    }
    bool isEmpty() const { return m_entries.empty(); }

    // Key -> value of every entry that applies to the view where it is now.
    QVariantMap settingsFor(const QWidget& view) const;
    // The same for a part of `container` drawn by the container itself (a search bar's
    // field), as if it were a view of `partClass` inside it.
    QVariantMap settingsFor(const QMetaObject& partClass, const QWidget& container) const;

private:
    struct Entry {
        QString className;
        QString containerClassName;
        QString key;
        QVariant value;
    };
    // Per view class, per entry: steps to the entry's class and to its containing class
    // (-1: not of it). Main thread only, as are the views.
    struct Distances {
        std::vector<int> toClass;
        std::vector<int> toContainer;
    };
    QVariantMap settingsFor(const QMetaObject& viewClass, const QWidget* parent) const;
    void store(Entry entry);
    const Distances& distancesFor(const QMetaObject* meta) const;

    std::vector<Entry> m_entries;
    mutable std::unordered_map<const QMetaObject*, Distances> m_distances;
};

} // namespace platform::ui
