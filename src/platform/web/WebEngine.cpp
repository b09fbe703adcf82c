/*
 * Loads the browser engine's module on the first call of shared() and hands out the one engine
 * object it creates. Callback schemes collect in a static list that the module's entry function
 * receives; schemes named later go straight to the running engine.
 */
#include "web/WebEngine.h"

#include "foundation/Modules.h"
#include "web/WebProfile.h"

namespace platform::web {

namespace {

WebEngine* gEngine = nullptr;

QList<QByteArray>& namedSchemes()
{
    static QList<QByteArray> schemes;
    return schemes;
}

QStringList moduleCandidates()
{
    return platform::moduleCandidates(QStringLiteral(MZR_WEB_ENGINE_MODULE_NAME), QStringLiteral(MZR_WEB_ENGINE_MODULE_PATH),
                                      QStringLiteral(MZR_BUILD_DIRECTORY));
}

} // namespace

void WebEngine::nameCallbackSchemes(const QList<QByteArray>& schemes)
{
    QList<QByteArray> added;
    for (const QByteArray& scheme : schemes) {
        // With "a" already known, naming "a" and "b" registers just "b" with a running engine.
        if (!namedSchemes().contains(scheme)) {
            namedSchemes().append(scheme);
            added.append(scheme);
        }
    }
    if (gEngine && !added.isEmpty())
        gEngine->registerCallbackSchemes(added);
}

WebEngine& WebEngine::shared()
{
    if (!gEngine) {
        // Never unloaded: the engine lives as long as the process.
        QStringList errors;
        if (const auto create = reinterpret_cast<MZRCreateWebEngine>(
                platform::resolveModuleEntry(moduleCandidates(), "mzr_create_web_engine", &errors)))
            gEngine = create(&namedSchemes());
        if (!gEngine)
            qFatal("The browser engine module cannot be loaded:\n%s", qPrintable(errors.join(QLatin1Char('\n'))));
        // Called once gEngine is set, because engineDidLoad calls shared() itself and would
        // otherwise start the load again.
        WebProfile::engineDidLoad();
    }
    return *gEngine;
}

bool WebEngine::isLoaded() { return gEngine != nullptr; }

} // namespace platform::web
