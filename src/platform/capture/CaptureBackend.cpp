/*
 * Tries the candidate paths of the capture module for its C entry point, calls that once and keeps
 * the backend it returns for the rest of the process.
 */
#include "CaptureBackend.h"

#include "foundation/Log.h"
#include "foundation/Modules.h"

namespace platform::capture {

using GetCaptureBackend = CaptureBackend* (*)();

CaptureBackend* captureBackend()
{
    // Looked for once; the module is never unloaded.
    static CaptureBackend* const backend = [] {
        QStringList errors;
        const QStringList candidates = moduleCandidates(QStringLiteral(MZR_CAPTURE_MODULE_NAME), QStringLiteral(MZR_CAPTURE_MODULE_PATH),
                                                        QStringLiteral(MZR_BUILD_DIRECTORY));
        if (const auto get = reinterpret_cast<GetCaptureBackend>(resolveModuleEntry(candidates, "mzr_capture_backend", &errors)))
            return get();
        MZR_LOG_ERROR(QStringLiteral("The capture module cannot be loaded: %1").arg(errors.join(QStringLiteral("; "))));
        // A failure is kept as well: the static then holds null, so later calls neither retry nor
        // log again.
        return static_cast<CaptureBackend*>(nullptr);
    }();
    return backend;
}

} // namespace platform::capture
