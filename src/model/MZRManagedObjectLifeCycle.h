#pragma once

#include "MZRCoreDataController.h"
#include "MZRJSONMappingConfiguration.h"

#include <QJsonObject>

#include <memory>
#include <vector>

// Creating, fetching and deleting the objects of one entity class T (the class name is
// the entity name). The class methods work on the default controller's main context.
template <typename T> class MZRManagedObjectLifeCycle {
public:
    static std::shared_ptr<T> mzr_createEntityInManagedObejctContext(platform::store::ManagedObjectContext& context)
    {
        return context.insertNewObject<T>();
    }

    // A new object in the context with the dictionary mapped into it; null only for a
    // context without the entity.
    static std::shared_ptr<T> mzr_objectWithJSONDictionaryInManagedObjectContext(const QJsonObject& dictionary,
                                                                                 platform::store::ManagedObjectContext& context)
    {
        auto object = context.insertNewObject<T>();
        if (object) {
            MZRJSONMappingConfiguration configuration;
            object->mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
        }
        return object;
    }

    // Every object of the entity; empty without a set-up store.
    static std::vector<std::shared_ptr<T>> mzr_allEntities()
    {
        auto* context = MZRCoreDataController::defaultController().defaultManagedObjectContext();
        return context ? context->executeFetchRequest(platform::store::FetchRequest<T>()) : std::vector<std::shared_ptr<T>>();
    }

    // Deletes every object and saves, but only when there was something to delete.
    static void mzr_deleteAllEntities()
    {
        const auto objects = mzr_allEntities();
        if (objects.empty())
            return;
        auto* context = MZRCoreDataController::defaultController().defaultManagedObjectContext();
        for (const auto& object : objects)
            context->deleteObject(object);
        context->save();
    }

    void mzr_deleteEntity()
    {
        auto& self = static_cast<T&>(*this);
        if (auto* context = self.managedObjectContext())
            context->deleteObject(self.shared_from_this());
    }
};
