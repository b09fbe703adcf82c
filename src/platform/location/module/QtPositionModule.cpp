// The system's position source behind platform::location::makeSystemPositionSource, on Qt
// Positioning.
#include "location/PositionSource.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

namespace {

using platform::location::Coordinate;
using platform::location::PositionError;
using platform::location::PositionSource;

// Passes requests on to a Qt source it owns and turns that source's signals into PositionSource
// deliveries. Qt's types stay on this side: what goes out is a Coordinate or a PositionError.
class QtPositionSource final : public PositionSource {
public:
    explicit QtPositionSource(QGeoPositionInfoSource* source) : m_source(source)
    {
        // With the source as context object, both connections end when it is deleted, so neither
        // lambda runs with a dead this.
        QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, source, [this](const QGeoPositionInfo& info) {
            const QGeoCoordinate coordinate = info.coordinate();
            // Qt's invalid coordinate holds NaN in both numbers, which gives a Coordinate whose
            // isValid() is false.
            deliverPosition(Coordinate(coordinate.latitude(), coordinate.longitude()));
        });
        QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, source, [this](QGeoPositionInfoSource::Error error) {
            switch (error) {
            case QGeoPositionInfoSource::AccessError:
                deliverError(PositionError::AccessError);
                break;
            case QGeoPositionInfoSource::ClosedError:
                deliverError(PositionError::ClosedError);
                break;
            case QGeoPositionInfoSource::UpdateTimeoutError:
                deliverError(PositionError::TimeoutError);
                break;
            case QGeoPositionInfoSource::UnknownSourceError:
                deliverError(PositionError::UnknownError);
                break;
            // Not a failure, so the error handler hears nothing.
            case QGeoPositionInfoSource::NoError:
                break;
            }
        });
    }

    // Runs while the base class still has its handlers; if the source is already gone, the
    // QPointer is null and delete does nothing.
    ~QtPositionSource() override { delete m_source.data(); }

    void requestUpdate(int timeoutMilliseconds) override
    {
        if (m_source)
            m_source->requestUpdate(timeoutMilliseconds);
    }

    void stopUpdates() override
    {
        if (m_source)
            m_source->stopUpdates();
    }

private:
    QPointer<QGeoPositionInfoSource> m_source;
};

} // namespace

// A new source the caller owns, or null when Qt has no position plugin to make one.
extern "C" Q_DECL_EXPORT PositionSource* mzr_create_position_source()
{
    // No parent is given, so the wrapper made below becomes the owner.
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    return source ? new QtPositionSource(source) : nullptr;
}
