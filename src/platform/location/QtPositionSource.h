#pragma once

#include "PositionSource.h"

#include <QPointer>

#include <memory>

class QGeoPositionInfoSource;

namespace platform::location {

// The system's default source (Qt Positioning). Without a position plugin there is no
// source at all: createDefault() then returns null.
class QtPositionSource final : public PositionSource {
public:
    static std::unique_ptr<PositionSource> createDefault();

    ~QtPositionSource() override;
    void requestUpdate(int timeoutMilliseconds) override;
    void stopUpdates() override;

private:
    explicit QtPositionSource(QGeoPositionInfoSource* source);
    QPointer<QGeoPositionInfoSource> m_source;
};

} // namespace platform::location
