/*
 * Finds the position module's entry function once and calls it for every source asked for. The
 * lookup result sits in a function-local static, so a failure is kept too: later calls return null
 * without searching or logging again.
 */
#include "SystemPositionSource.h"

#include "foundation/Log.h"
#include "foundation/Modules.h"

namespace platform::location {

namespace {

using CreatePositionSource = PositionSource* (*)();

// The module, looked for once; never unloaded.
CreatePositionSource sourceMaker()
{
    static const CreatePositionSource maker = [] {
        QStringList errors;
        const QStringList candidates = moduleCandidates(QStringLiteral(MZR_POSITION_MODULE_NAME), QStringLiteral(MZR_POSITION_MODULE_PATH),
                                                        QStringLiteral(MZR_BUILD_DIRECTORY));
        // The cast cannot check the signature: CreatePositionSource must match the module's extern
        // "C" function.
        if (const auto found = reinterpret_cast<CreatePositionSource>(resolveModuleEntry(candidates, "mzr_create_position_source", &errors)))
            return found;
        MZR_LOG_ERROR(QStringLiteral("The position source's module cannot be loaded: %1").arg(errors.join(QStringLiteral("; "))));
        return CreatePositionSource(nullptr);
    }();
    return maker;
}

} // namespace

std::unique_ptr<PositionSource> makeSystemPositionSource()
{
    const CreatePositionSource maker = sourceMaker();
    return std::unique_ptr<PositionSource>(maker ? maker() : nullptr);
}

} // namespace platform::location
