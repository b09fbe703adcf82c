#pragma once

#include "store/ManagedObjectContext.h"

#include <functional>
#include <memory>

// The object store of the category tree and the filters: one main-thread context over
// the model of MZRShopCategory, MZRFilter and MZRFilterElement. Everything lives in
// memory and is gone when the process ends.
class MZRCoreDataController {
public:
    static MZRCoreDataController& defaultController();
    // For tests: installs a controller (nullptr: a fresh one on next use); returns the previous.
    static std::shared_ptr<MZRCoreDataController> setDefaultController(std::shared_ptr<MZRCoreDataController> controller);

    // The entities of the app; the same model for every context.
    static std::shared_ptr<const platform::store::ManagedObjectModel> managedObjectModel();

    // Creates the main context; a second call changes nothing.
    void setupAutoMigratingCoreDataStack();
    // Null until the stack is set up, then always the same context.
    platform::store::ManagedObjectContext* defaultManagedObjectContext() const { return m_context.get(); }

    // Runs the block with the main context (there are no background contexts here).
    void saveDataInContext(const std::function<void(platform::store::ManagedObjectContext&)>& block);

private:
    std::unique_ptr<platform::store::ManagedObjectContext> m_context;
};
