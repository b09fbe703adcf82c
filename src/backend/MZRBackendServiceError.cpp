// The errors of the backend facade.
#include "MZRBackendService.h"

// Wraps a failure in the facade's own error domain under the given code, attaching the cause only
// when there is one.
platform::Error MZRBackendService::backendErrorWithUnderLyingError(const platform::Error& underlyingError, int code)
{
    if (!underlyingError)
        return platform::Error(kMZRBackendServiceErrorDomain, code);
    return platform::Error(kMZRBackendServiceErrorDomain, code,
                           {{platform::Error::UnderlyingErrorKey, QVariant::fromValue(underlyingError)}});
}
