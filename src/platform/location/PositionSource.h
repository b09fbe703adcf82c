#pragma once

#include "Coordinate.h"

#include <functional>

namespace platform::location {

// Why a position request ended without a fix.
enum class PositionError {
    AccessError,   // the location service refused this app
    ClosedError,   // the source went away
    TimeoutError,  // no fix in time (also what a missing location service looks like)
    UnknownError,
};

// One device position source. A request ends with one fix or one error; after that the
// source is quiet until asked again. Handlers run on the main thread. The system's source
// lives in a module (makeSystemPositionSource), so only header code of ours crosses.
class PositionSource {
public:
    using PositionHandler = std::function<void(const Coordinate& coordinate)>;
    using ErrorHandler = std::function<void(PositionError error)>;

    virtual ~PositionSource() = default;

    void setPositionHandler(PositionHandler handler) { m_positionHandler = std::move(handler); }
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }

    virtual void requestUpdate(int timeoutMilliseconds) = 0;
    virtual void stopUpdates() = 0;

protected:
    void deliverPosition(const Coordinate& coordinate)
    {
        if (m_positionHandler)
            m_positionHandler(coordinate);
    }
    void deliverError(PositionError error)
    {
        if (m_errorHandler)
            m_errorHandler(error);
    }

private:
    PositionHandler m_positionHandler;
    ErrorHandler m_errorHandler;
};

} // namespace platform::location
