#include "web/WebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace platform::web {

namespace {

WebEngine* gEngine = nullptr;

QList<QByteArray>& namedSchemes()
{
    static QList<QByteArray> schemes;
    return schemes;
}

// Beside the program (installed, and the build's bin/); a program inside the build tree
// (a test) takes the build's copy. An installed program never looks into a build tree.
QStringList moduleCandidates()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList candidates{QDir(programDir).filePath(QStringLiteral("../lib/mzr-shop/" MZR_WEB_ENGINE_MODULE_NAME))};
    const QString buildDir = QDir(QStringLiteral(MZR_BUILD_DIRECTORY)).canonicalPath();
    if (!buildDir.isEmpty() && QDir(programDir).canonicalPath().startsWith(buildDir + QLatin1Char('/')))
        candidates.append(QStringLiteral(MZR_WEB_ENGINE_MODULE_PATH));
    return candidates;
}

} // namespace

void WebEngine::nameCallbackSchemes(const QList<QByteArray>& schemes)
{
    QList<QByteArray> added;
    for (const QByteArray& scheme : schemes) {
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
        QString errors;
        for (const QString& path : moduleCandidates()) {
            // Never unloaded: the engine lives as long as the process.
            QLibrary module(path);
            const auto create = reinterpret_cast<MZRCreateWebEngine>(module.resolve("mzr_create_web_engine"));
            if (create) {
                gEngine = create(&namedSchemes());
                break;
            }
            errors += module.errorString() + QLatin1Char('\n');
        }
        if (!gEngine)
            qFatal("The browser engine module cannot be loaded:\n%s", qPrintable(errors));
    }
    return *gEngine;
}

} // namespace platform::web
