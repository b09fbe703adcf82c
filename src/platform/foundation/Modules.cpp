/*
 * Lists the paths where a loadable module may lie, then tries them in order until one yields the
 * wanted entry point.
 */
#include "Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace platform {

QStringList moduleCandidates(const QString& fileName, const QString& buildPath, const QString& buildDirectory)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList candidates{QDir(programDir).filePath(QStringLiteral("../lib/mzr-shop/") + fileName)};
    const QString buildDir = QDir(buildDirectory).canonicalPath();
    // The added slash keeps a sibling such as /src/build2 from counting as inside /src/build.
    // canonicalPath is empty for a missing directory, and the bare "/" would then match any
    // absolute path.
    if (!buildDir.isEmpty() && QDir(programDir).canonicalPath().startsWith(buildDir + QLatin1Char('/')))
        candidates.append(buildPath);
    return candidates;
}

QFunctionPointer resolveModuleEntry(const QStringList& candidates, const char* symbol, QStringList* errors)
{
    for (const QString& path : candidates) {
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (const QFunctionPointer entry = module.resolve(symbol))
            return entry;
        if (errors)
            errors->append(module.errorString());
    }
    return nullptr;
}

} // namespace platform
