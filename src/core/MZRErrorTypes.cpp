/*
 * Classifies errors by their codes and builds the one for an empty search term. The network test
 * looks at the code alone, and the connection test applies it to each level of a wrapped error;
 * the location test also demands its own domain.
 */
#include "MZRErrorTypes.h"

const QList<int>& mzr_networkErrorCodes()
{
    static const QList<int> codes{-1001, -1003, -1004, -1005, -1006, -1008, -1009, -1011, -1018, -1019, -1100, -1102};
    return codes;
}

const QList<int>& mzr_locationNotAllowedErrorCodes()
{
    static const QList<int> codes{1, 2, 0};
    return codes;
}

bool mzr_isNetworkError(const platform::Error& error)
{
    return error && mzr_networkErrorCodes().contains(error.code());
}

bool mzr_isConnectionFailure(const platform::Error& error)
{
    platform::Error current = error;
    // Wrapped a few times at most; a longer chain is no failure of ours.
    for (int depth = 0; current && depth < 8; ++depth) {
        // Must come before the code test: an HTTP error status is reported under a code that the
        // network list contains, so in the other order a server's answer would count as a lost
        // connection.
        if (current.userInfo().contains(platform::net::HTTPStatusCodeErrorKey))
            return false;
        if (mzr_isNetworkError(current))
            return true;
        current = current.userInfo().value(platform::Error::UnderlyingErrorKey).value<platform::Error>();
    }
    return false;
}

bool mzr_isLocationNotAllowedError(const platform::Error& error)
{
    // The domain matters because codes this small recur elsewhere: 1 and 2 are also used in
    // kMZRBackendServiceErrorDomain.
    return error.domain() == kMZRGeoLocationManagerErrorDomain && mzr_locationNotAllowedErrorCodes().contains(error.code());
}

platform::Error mzr_emptySearchTermError()
{
    return platform::Error(kMZRArticleSearchErrorDomain, kMZREmptySearchTermErrorCode,
                           {{platform::Error::LocalizedDescriptionKey, QStringLiteral("Article search could not be performed!")},
                            {platform::Error::LocalizedFailureReasonKey, QStringLiteral("No search term provided.")}});
}
