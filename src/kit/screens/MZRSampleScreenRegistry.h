#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace platform::ui {
class ViewController;
}

// Screens opened for a look in developer builds (`--screen NAME`): samples of the kit's
// parts and feature screens filled with sample content. Kept apart from the root
// screens of MZRScreenRegistry, so a mistyped name lists only what can be opened.
class MZRSampleScreenRegistry {
public:
    using Factory = std::function<platform::ui::ViewController*()>;

    static void registerScreen(const QString& name, Factory factory) { table().insert(name, std::move(factory)); }
    static void unregisterScreen(const QString& name) { table().remove(name); }
    static bool contains(const QString& name) { return table().contains(name); }
    // Sorted, for listing.
    static QStringList screenNames()
    {
        QStringList names = table().keys();
        std::sort(names.begin(), names.end());
        return names;
    }
    // nullptr when the name is unknown.
    static platform::ui::ViewController* create(const QString& name)
    {
        const auto found = table().constFind(name);
        return found == table().cend() ? nullptr : (*found)();
    }

private:
    static QHash<QString, Factory>& table()
    {
        static QHash<QString, Factory> factories;
        return factories;
    }
};
