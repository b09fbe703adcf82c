#pragma once

#include "foundation/Error.h"
#include "net/URLError.h"

#include <QList>

// The error domain of the current-location provider; its codes are authorisation states.
inline const QString kMZRGeoLocationManagerErrorDomain = QStringLiteral("kMZRGeoLocationManagerErrorDomain");
// The backend facade's errors: 1 a load failed, 2 the bootstrap failed, 3 and 4 store
// searches that lack an article or a position.
inline const QString kMZRBackendServiceErrorDomain = QStringLiteral("kMZRBackendServiceErrorDomain");
// Search errors: 1002 a blank term, 1003 a missing one.
inline const QString kMZRArticleSearchErrorDomain = QStringLiteral("kMZRArticleSearchErrorDomain");
constexpr int kMZREmptySearchTermErrorCode = 1002;
constexpr int kMZRNoSearchTermErrorCode = 1003;
// Transport failures carry the URL loading codes below in this domain.
inline const QString& kMZRURLErrorDomain = platform::net::URLErrorDomain;

// Transport failure codes (timed out, host not found, connection lost, offline, bad
// server response, ...), whatever the domain.
const QList<int>& mzr_networkErrorCodes();
// Location authorisation states that mean "not allowed": restricted, denied, not determined.
const QList<int>& mzr_locationNotAllowedErrorCodes();

bool mzr_isNetworkError(const platform::Error& error);
// A network error without an answer of the server: no connection, a time-out; looked for
// through the underlying errors of a wrapping one. An HTTP error status (which the client
// reports as a bad server response) or an answer that does not read is a fault of the
// server or its data, not of the connection.
bool mzr_isConnectionFailure(const platform::Error& error);
bool mzr_isLocationNotAllowedError(const platform::Error& error);

// Error 1002 of kMZRArticleSearchErrorDomain, with the texts the search screens show.
platform::Error mzr_emptySearchTermError();
