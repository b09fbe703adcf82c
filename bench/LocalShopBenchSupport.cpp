/*
 * Builds the process-wide state the shop benchmarks run on: a fixed reachability monitor, a new
 * default data controller, debug settings aimed at the local backend, the bootstrap and the
 * tenant. The constructor blocks until the bootstrap is there and aborts the program otherwise.
 * The destructor puts back the monitor and clears bootstrap and tenant; the data controller and
 * debug settings stay as set.
 */
#include "LocalShopBenchSupport.h"

#include "ScreenBenchSupport.h"

#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRMandant.h"
#include "MZRShopCategory.h"
#include "MZRTestDebugSettings.h"

#include "NavigationRoutes.h"

namespace bench {

LocalShopEnvironment::LocalShopEnvironment()
    : previousMonitor(platform::net::Reachability::setShared(
          platform::net::Reachability::fixed(platform::net::Reachability::Status::ReachableViaWiFi)))
{
    backend.start();
    MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
    MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
    // Needs the started backend, and must come before the bootstrap load that uses these settings.
    MZRTestDebugSettings::sharedInstance().setLocalBackendPort(backend.port());
    MZRBootstrap::installLookups();
    bool loaded = false;
    MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
    // The callback drops its error, so the flag says only that the load ended; the pointer shows
    // whether it gave a bootstrap.
    if (!runUntil([&loaded] { return loaded; }) || !MZRBootstrap::applicationBootstrap())
        qFatal("the local bootstrap did not load");
    for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
        if (mandant->isMandantWithIdentifier(QStringLiteral("DE")))
            MZRMandant::setApplicationMandant(mandant);
}

LocalShopEnvironment::~LocalShopEnvironment()
{
    // The backend member still exists here, as members are destroyed after this body.
    MZRBootstrap::resetBootstrap();
    MZRMandant::setApplicationMandant(nullptr);
    platform::net::Reachability::setShared(previousMonitor);
}

std::shared_ptr<MZRShopCategory> freshManySubcategoriesCategory()
{
    return MZRShopCategory::categoryWithIdAndName(QString::fromLatin1(samplebackend::kManySubcategoriesCategoryId),
                                                  QStringLiteral("Alle Themen"));
}

} // namespace bench
