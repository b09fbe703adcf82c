/*
 * Turns an error, or an unusable answer without one, into a short phrase for the log. Wrapped
 * errors are followed down to the innermost, where the HTTP status comes first, then the parse
 * error, then the error's own description.
 */
#include "MZRFailureReason.h"

#include "MZRWebService.h"

#include "net/URLError.h"

namespace {

// The pipeline's error for a body that is no JSON.
const QString kJSONReadingErrorDomain = QStringLiteral("NSCocoaErrorDomain");
constexpr int kJSONReadingError = 3840;

QString shapeOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Array:
        return QStringLiteral("a JSON array");
    case QJsonValue::String:
        return QStringLiteral("a JSON string");
    case QJsonValue::Double:
        return QStringLiteral("a JSON number");
    case QJsonValue::Bool:
        return QStringLiteral("a JSON boolean");
    case QJsonValue::Null:
        return QStringLiteral("JSON null");
    case QJsonValue::Object:
        return QStringLiteral("a JSON object");
    // Leaves the switch for the "nothing" below; with no default label, a compiler can warn about
    // a type not handled.
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

QString mzr_failureReason(const platform::Error& error, const QJsonValue& answer)
{
    if (!error) {
        if (answer.isUndefined())
            return QStringLiteral("no answer (no service URL, or an empty body)");
        return QStringLiteral("wrong shape: %1 where an object belongs").arg(shapeOf(answer));
    }
    // The facade wraps the HTTP client's error; the reason lies underneath.
    const platform::Error underlying = error.userInfo().value(platform::Error::UnderlyingErrorKey).value<platform::Error>();
    // A missing entry converts to an empty error, which ends the descent. A wrapper around an
    // error with status 503 gives "HTTP status 503".
    if (underlying)
        return mzr_failureReason(underlying, answer);
    const QVariant status = error.userInfo().value(platform::net::HTTPStatusCodeErrorKey);
    if (status.isValid())
        return QStringLiteral("HTTP status %1").arg(status.toInt());
    // Errors of this domain carry the status as their code.
    if (error.domain() == kMZRWebServiceErrorDomain)
        return QStringLiteral("HTTP status %1").arg(error.code());
    if (error.domain() == kJSONReadingErrorDomain && error.code() == kJSONReadingError)
        return QStringLiteral("parse error: %1").arg(error.localizedDescription());
    // Without a description of its own the text already names domain and code, so the format below
    // would repeat them.
    if (error.userInfo().value(platform::Error::LocalizedDescriptionKey).toString().isEmpty())
        return error.localizedDescription(); // "<domain> error <code>"
    return QStringLiteral("%1 (%2 %3)").arg(error.localizedDescription(), error.domain()).arg(error.code());
}
