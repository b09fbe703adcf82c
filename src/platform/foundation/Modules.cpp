#include "Modules.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QStringList moduleCandidates(const QString& fileName, const QString& buildPath, const QString& buildDirectory)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList candidates{QDir(programDir).filePath(QStringLiteral("../lib/mzr-shop/") + fileName)};
    const QString buildDir = QDir(buildDirectory).canonicalPath();
    if (!buildDir.isEmpty() && QDir(programDir).canonicalPath().startsWith(buildDir + QLatin1Char('/')))
        candidates.append(buildPath);
    return candidates;
}

} // namespace platform
