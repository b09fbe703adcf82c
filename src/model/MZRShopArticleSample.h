#pragma once

#include "MZRJSONMapping.h"

#include "foundation/KeyedArchive.h"

#include <QString>

#include <memory>
#include <vector>

// One sample of an article: a reading sample, a trailer or another preview.
// Two samples are equal when kind and URL are: an article holds each sample once, however
// often its record is mapped.
class MZRShopArticleSample : public MZRJSONObject<MZRShopArticleSample>, public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("MZRShopArticleSample");

    enum SampleType : quint64 {
        SampleTypeNone = 0,
        SampleTypeReadingSample = 1, // "epub"
        SampleTypePDF = 2,
        SampleTypeVTO = 3,
        SampleTypeRandomHouse = 4,
        SampleTypeMP3 = 5,
        SampleTypeTrailer = 6,
    };

    quint64 sampleType() const { return m_sampleType; }
    void setSampleType(quint64 sampleType) { m_sampleType = sampleType; }
    const QString& sampleURL() const { return m_sampleURL; }
    void setSampleURL(const QString& sampleURL) { m_sampleURL = sampleURL; }
    // A reading sample the reader can open: without an address there is nothing to open.
    bool isOpenableReadingSample() const { return m_sampleType == SampleTypeReadingSample && !m_sampleURL.isEmpty(); }

    bool isEqualToSample(const MZRShopArticleSample& other) const;
    friend bool operator==(const MZRShopArticleSample& a, const MZRShopArticleSample& b)
    {
        return a.isEqualToSample(b);
    }

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<MZRShopArticleSample> decode(platform::KeyedUnarchiver& coder);

private:
    quint64 m_sampleType = SampleTypeNone;
    QString m_sampleURL;
};

// A set of samples: each kind-and-URL once, in the order first seen.
using MZRShopArticleSampleSet = std::vector<std::shared_ptr<MZRShopArticleSample>>;

// `samples` with those of `more` that it does not hold yet.
MZRShopArticleSampleSet mzr_unionOfSamples(const MZRShopArticleSampleSet& samples, const MZRShopArticleSampleSet& more);
