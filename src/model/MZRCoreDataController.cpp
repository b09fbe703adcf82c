/*
 * Holds the one managed object context for shop categories and filters, built on a model of their
 * three entities. setupAutoMigratingCoreDataStack has to run first: until then
 * defaultManagedObjectContext gives null and saveDataInContext returns without running its block.
 */
#include "MZRCoreDataController.h"

#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRShopCategory.h"

#include "foundation/SharedInstance.h"

MZRCoreDataController& MZRCoreDataController::defaultController()
{
    return platform::SharedInstance<MZRCoreDataController>::get(&platform::makeShared<MZRCoreDataController>);
}

std::shared_ptr<MZRCoreDataController>
MZRCoreDataController::setDefaultController(std::shared_ptr<MZRCoreDataController> controller)
{
    return platform::SharedInstance<MZRCoreDataController>::replace(std::move(controller));
}

std::shared_ptr<const platform::store::ManagedObjectModel> MZRCoreDataController::managedObjectModel()
{
    static const auto model = platform::store::ManagedObjectModel::create({
        _MZRShopCategory::entityDescription(),
        _MZRFilter::entityDescription(),
        _MZRFilterElement::entityDescription(),
    });
    Q_ASSERT(model);
    return model;
}

void MZRCoreDataController::setupAutoMigratingCoreDataStack()
{
    // Replacing an existing context would destroy it and leave pointers handed out by
    // defaultManagedObjectContext dangling.
    if (m_context)
        return;
    m_context = std::make_unique<platform::store::ManagedObjectContext>(managedObjectModel());
}

void MZRCoreDataController::saveDataInContext(const std::function<void(platform::store::ManagedObjectContext&)>& block)
{
    if (m_context && block)
        block(*m_context);
}
