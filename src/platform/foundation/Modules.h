#pragma once

#include <QFunctionPointer>
#include <QStringList>

namespace platform {

// Where one of the app's loadable modules is looked for, in order: in lib/mzr-shop/ beside
// the program (installed, and the build's bin/); a program inside the build tree at
// `buildDirectory` (a test) then takes the build's copy at `buildPath`. An installed
// program never looks into a build tree.
QStringList moduleCandidates(const QString& fileName, const QString& buildPath, const QString& buildDirectory);

// The entry point `symbol` of the first candidate that loads and has it, the module then
// staying loaded for good; null when none does, `errors` then saying why, one per candidate.
QFunctionPointer resolveModuleEntry(const QStringList& candidates, const char* symbol, QStringList* errors);

} // namespace platform
