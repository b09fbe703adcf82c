#pragma once

#include "MZRJSONMapping.h"

#include <QString>
#include <QUrl>
#include <QVariant>

// One track of an audio article: title, playing time as the backend's text, position on
// its medium, and an audio sample when it has one. Not archived.
class MZRAudioTrack : public MZRJSONObject<MZRAudioTrack> {
public:
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // Empty when the track has no sample.
    const QUrl& sampleURL() const { return m_sampleURL; }
    void setSampleURL(const QUrl& sampleURL) { m_sampleURL = sampleURL; }
    const QString& trackLength() const { return m_trackLength; }
    void setTrackLength(const QString& trackLength) { m_trackLength = trackLength; }
    // Numbers; invalid when unknown.
    const QVariant& trackNumber() const { return m_trackNumber; }
    void setTrackNumber(const QVariant& trackNumber) { m_trackNumber = trackNumber; }
    const QVariant& mediumNumber() const { return m_mediumNumber; }
    void setMediumNumber(const QVariant& mediumNumber) { m_mediumNumber = mediumNumber; }

    // A text that forms a URL becomes that URL; anything else leaves the sample as it is.
    static const MZRJSONMappingConfiguration::TransformBlock& sampleURLMappingBlock();

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QString m_title;
    QUrl m_sampleURL;
    QString m_trackLength;
    QVariant m_trackNumber;
    QVariant m_mediumNumber;
};
