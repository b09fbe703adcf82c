/*
 * Fills an audio track from the backend's JSON. Rules lead from the backend's keys to property
 * names, the property table leads from those to the fields, and the base class does the mapping.
 * Only the sample address passes through a check of its own here.
 */
#include "MZRAudioTrack.h"

const MZRJSONPropertyTable& MZRAudioTrack::jsonPropertyTable()
{
    // These names are the targets of the rules below; renaming one means changing it in both
    // places.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRAudioTrack::m_title>(QStringLiteral("title")),
        mzr_jsonProperty<&MZRAudioTrack::m_sampleURL>(QStringLiteral("sampleURL")),
        mzr_jsonProperty<&MZRAudioTrack::m_trackLength>(QStringLiteral("trackLength")),
        mzr_jsonProperty<&MZRAudioTrack::m_trackNumber>(QStringLiteral("trackNumber")),
        mzr_jsonProperty<&MZRAudioTrack::m_mediumNumber>(QStringLiteral("mediumNumber")),
    };
    return table;
}

const MZRJSONMappingConfiguration::TransformBlock& MZRAudioTrack::sampleURLMappingBlock()
{
    // Static, so the returned reference stays valid; the block captures nothing and can serve
    // every track.
    static const MZRJSONMappingConfiguration::TransformBlock block
        = [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        if (!value.isString())
            return mzr_JSONNull();
        // Strict parsing makes an address with illegal characters invalid instead of repairing it,
        // so blanks around the text are trimmed first.
        const QUrl url(value.toString().trimmed(), QUrl::StrictMode);
        // A sample is a web address: the player opens whatever it is given, a local file or
        // any scheme its back end knows.
        const QString scheme = url.scheme().toLower();
        // A relative address fails for want of a scheme. The host test also drops a text with a
        // web scheme followed only by a path, which names no server.
        if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty())
            return mzr_JSONNull();
        return url;
    };
    return block;
}

void MZRAudioTrack::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                           MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("titel"), QStringLiteral("title"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("spieldauer"), QStringLiteral("trackLength"));
        // The address lies in the nested "probe" object.
        c.addMappingFromAttributeKeyPath(QStringLiteral("probe.url"), QStringLiteral("sampleURL"),
                                         sampleURLMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("trackNr"), QStringLiteral("trackNumber"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("cdNr"), QStringLiteral("mediumNumber"));
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
