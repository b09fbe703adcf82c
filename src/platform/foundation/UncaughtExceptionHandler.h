#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Called with an exception that nothing caught, just before the program aborts: the
// what() of a std::exception (else "unknown exception") and the stack where it was thrown.
using UncaughtExceptionHandler = void (*)(const QString& description, const QStringList& callStackSymbols);

// Installs the handler through std::set_terminate; nullptr puts the previous terminate
// handler back. A terminate without an exception goes to that previous handler.
void setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
UncaughtExceptionHandler uncaughtExceptionHandler();

} // namespace platform
