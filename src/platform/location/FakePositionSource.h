#pragma once

#include "PositionSource.h"

namespace platform::location {

// A source that tests drive: it answers only when told to, and counts what it was asked.
class FakePositionSource final : public PositionSource {
public:
    void requestUpdate(int timeoutMilliseconds) override
    {
        ++m_requestCount;
        m_lastTimeout = timeoutMilliseconds;
        m_updating = true;
    }
    void stopUpdates() override { m_updating = false; }

    // Delivered whether or not a request runs, as a real source may still report late.
    void sendFix(const Coordinate& coordinate) { deliverPosition(coordinate); }
    void sendError(PositionError error) { deliverError(error); }

    int requestCount() const { return m_requestCount; }
    int lastTimeout() const { return m_lastTimeout; }
    bool isUpdating() const { return m_updating; }

private:
    int m_requestCount = 0;
    int m_lastTimeout = 0;
    bool m_updating = false;
};

} // namespace platform::location
