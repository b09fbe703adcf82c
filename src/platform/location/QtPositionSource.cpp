/*
 * Wraps Qt's default position source as a PositionSource: requests and stops go down to the Qt
 * object, and its position and error signals come back through deliverPosition and deliverError.
 * The wrapper owns the Qt object but holds it in a QPointer, so calls made after that object is
 * gone do nothing.
 */
#include "QtPositionSource.h"

#include <QGeoPositionInfoSource>

namespace platform::location {

std::unique_ptr<PositionSource> QtPositionSource::createDefault()
{
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<PositionSource>(new QtPositionSource(source));
}

QtPositionSource::QtPositionSource(QGeoPositionInfoSource* source) : m_source(source)
{
    // The source is also the context object, so deleting it drops the connection and the lambda
    // cannot run with a dangling this.
    QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, source, [this](const QGeoPositionInfo& info) {
        deliverPosition(info.coordinate());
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
        case QGeoPositionInfoSource::NoError:
            break;
        }
    });
}

QtPositionSource::~QtPositionSource()
{
    delete m_source.data();
}

void QtPositionSource::requestUpdate(int timeoutMilliseconds)
{
    if (m_source)
        m_source->requestUpdate(timeoutMilliseconds);
}

void QtPositionSource::stopUpdates()
{
    if (m_source)
        m_source->stopUpdates();
}

} // namespace platform::location
