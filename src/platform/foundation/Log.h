#pragma once

#include <QString>
#include <functional>

namespace platform {

// One road for log lines: "ERROR: <file>:<line> #DEBUG <message>" for failures,
// "WARNING: <file>:<line> #DEBUG <message>" for expected situations worth knowing (no secret
// service, a damaged cache that is replaced) and "<file>:<line> #DEBUG <message>" for
// progress. Secrets are masked before anything is written.
namespace log {

enum class Level { Debug, Warning, Error };

void write(Level level, const char* file, int line, const QString& message);

// Replaces credentials, tokens and device ids in a text by "<redacted>".
QString maskSecrets(const QString& text);

// Where lines go (stderr by default); tests capture them. Returns the previous sink.
using Sink = std::function<void(const QString& line)>;
Sink setSink(Sink sink);

} // namespace log
} // namespace platform

#define MZR_LOG(message) ::platform::log::write(::platform::log::Level::Debug, __FILE__, __LINE__, (message))
#define MZR_LOG_WARNING(message) ::platform::log::write(::platform::log::Level::Warning, __FILE__, __LINE__, (message))
#define MZR_LOG_ERROR(message) ::platform::log::write(::platform::log::Level::Error, __FILE__, __LINE__, (message))
