/*
 * Turns article samples, each a numeric kind and a URL, from JSON and archives into objects and
 * merges lists of them without repeats. Backend records name the kind as text, which mapping
 * changes into a number; archives store the number itself under the same key as the mapped
 * property. Equality on kind and URL decides what the merge treats as a repeat.
 */
#include "MZRShopArticleSample.h"

#include <algorithm>
#include <array>

namespace {

const QString kTypeKey = QStringLiteral("typ");
const QString kSampleTypeKey = QStringLiteral("sampleType");
const QString kSampleURLKey = QStringLiteral("sampleURL");

// Position + 1 is the sample type; compared case-sensitively.
const std::array<QString, 6>& typeNames()
{
    static const std::array<QString, 6> names{QStringLiteral("epub"), QStringLiteral("pdf"),
                                              QStringLiteral("vto"),  QStringLiteral("randomhouse"),
                                              QStringLiteral("mp3"),  QStringLiteral("trailer")};
    return names;
}

} // namespace

bool MZRShopArticleSample::isEqualToSample(const MZRShopArticleSample& other) const
{
    return m_sampleType == other.m_sampleType && m_sampleURL == other.m_sampleURL;
}

const MZRJSONPropertyTable& MZRShopArticleSample::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRShopArticleSample::m_sampleType>(kSampleTypeKey),
        mzr_jsonProperty<&MZRShopArticleSample::m_sampleURL>(kSampleURLKey),
    };
    return table;
}

void MZRShopArticleSample::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                                  MZRJSONMappingConfiguration& configuration)
{
    // The rules are built on the first call and then copied into the caller's configuration each
    // time, before the base class does the mapping with it.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("url"), kSampleURLKey);
        c.setMappingForAttributeKeyPath(kTypeKey, [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
            const auto& names = typeNames();
            const auto found = std::find(names.cbegin(), names.cend(), value.toString());
            // Text outside the list, or a value that is no string, leaves the kind as it was.
            // "mp3" stands at position 4, so it gives 5, the value of SampleTypeMP3; reordering
            // the names would change the kinds.
            if (value.isString() && found != names.cend())
                static_cast<MZRShopArticleSample&>(object).m_sampleType = quint64(found - names.cbegin()) + 1;
        });
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}

void MZRShopArticleSample::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeInteger(kSampleTypeKey, qint64(m_sampleType));
    coder.encodeString(kSampleURLKey, m_sampleURL);
}

std::shared_ptr<MZRShopArticleSample> MZRShopArticleSample::decode(platform::KeyedUnarchiver& coder)
{
    auto sample = std::make_shared<MZRShopArticleSample>();
    // Clamped while still signed: a stored -1 becomes 0, SampleTypeNone, where a direct conversion
    // to quint64 would give a huge kind.
    sample->m_sampleType = quint64(std::max<qint64>(0, coder.decodeInteger(kSampleTypeKey)));
    sample->m_sampleURL = coder.decodeString(kSampleURLKey);
    return sample;
}

MZRShopArticleSampleSet mzr_unionOfSamples(const MZRShopArticleSampleSet& samples, const MZRShopArticleSampleSet& more)
{
    MZRShopArticleSampleSet result;
    result.reserve(samples.size() + more.size());
    // Null entries are dropped, and repeats within `samples` go as well as those from `more`. The
    // first object seen stays and is shared, not copied. The scan is linear for each sample, so
    // the cost grows with the square of the list's length.
    auto add = [&result](const std::shared_ptr<MZRShopArticleSample>& sample) {
        if (!sample)
            return;
        const bool held = std::any_of(result.cbegin(), result.cend(),
                                      [&](const auto& other) { return other->isEqualToSample(*sample); });
        if (!held)
            result.push_back(sample);
    };
    for (const auto& sample : samples)
        add(sample);
    for (const auto& sample : more)
        add(sample);
    return result;
}
