#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Looks a class up by its name: a table of named factories for one kind of product
// (root screens, archived model classes). Filled by static registration.
template <typename Product, typename... Args>
class ClassRegistry {
public:
    using Factory = std::function<Product(Args...)>;

    static void registerClass(const QString& name, Factory factory) { table().insert(name, std::move(factory)); }
    static void unregisterClass(const QString& name) { table().remove(name); }
    static bool contains(const QString& name) { return table().contains(name); }
    static QStringList classNames() { return table().keys(); }

    // A default-constructed Product (an empty pointer) when the name is unknown.
    static Product create(const QString& name, Args... args)
    {
        auto found = table().constFind(name);
        if (found == table().cend())
            return Product();
        return (*found)(std::forward<Args>(args)...);
    }

private:
    static QHash<QString, Factory>& table()
    {
        static QHash<QString, Factory> factories;
        return factories;
    }
};

} // namespace platform
