#include "MZRCoreDataController.h"

#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRShopCategory.h"

namespace {

std::shared_ptr<MZRCoreDataController>& controllerSlot()
{
    static std::shared_ptr<MZRCoreDataController> controller;
    return controller;
}

} // namespace

MZRCoreDataController& MZRCoreDataController::defaultController()
{
    auto& slot = controllerSlot();
    if (!slot)
        slot = std::make_shared<MZRCoreDataController>();
    return *slot;
}

std::shared_ptr<MZRCoreDataController>
MZRCoreDataController::setDefaultController(std::shared_ptr<MZRCoreDataController> controller)
{
    auto previous = controllerSlot();
    controllerSlot() = std::move(controller);
    return previous;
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
    if (m_context)
        return;
    m_context = std::make_unique<platform::store::ManagedObjectContext>(managedObjectModel());
}

void MZRCoreDataController::saveDataInContext(const std::function<void(platform::store::ManagedObjectContext&)>& block)
{
    if (m_context && block)
        block(*m_context);
}
