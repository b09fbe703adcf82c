#pragma once

#include "foundation/Error.h"

#include <QList>

// The error domain of the current-location provider; its codes are authorisation states.
inline const QString kMZRGeoLocationManagerErrorDomain = QStringLiteral("kMZRGeoLocationManagerErrorDomain");
// Transport failures carry the URL loading codes below in this domain.
inline const QString kMZRURLErrorDomain = QStringLiteral("NSURLErrorDomain");

// Transport failure codes (timed out, host not found, connection lost, offline, bad
// server response, ...), whatever the domain.
const QList<int>& mzr_networkErrorCodes();
// Location authorisation states that mean "not allowed": restricted, denied, not determined.
const QList<int>& mzr_locationNotAllowedErrorCodes();

bool mzr_isNetworkError(const platform::Error& error);
bool mzr_isLocationNotAllowedError(const platform::Error& error);
