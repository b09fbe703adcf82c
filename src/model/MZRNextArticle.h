#pragma once

#include "MZRJSONMapping.h"
#include "MZRShopArticleSample.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class MZRShopArticle;

// One work of the linked-works graph, as the linked-works answer lists it: enough to draw
// its cover and to open its article page. Filled by the mapping only.
class MZRNextArticle : public MZRJSONObject<MZRNextArticle> {
public:
    // Numbers; invalid when unknown. The work id is the key the tree refers to.
    const QVariant& werkId() const { return m_werkId; }
    const QVariant& mainArticleId() const { return m_mainArticleId; }
    const QVariantList& articleIds() const { return m_articleIds; }
    const QString& title() const { return m_title; }
    const QVariant& rating() const { return m_rating; }
    const QVariant& weighting() const { return m_weighting; }
    // The cover's URL and its stored size; 0 where the answer gave none.
    const QString& coverbild() const { return m_coverbild; }
    double coverbildWidth() const { return m_coverbildWidth; }
    double coverbildHeight() const { return m_coverbildHeight; }
    // Each kind-and-URL once.
    const MZRShopArticleSampleSet& articleSamples() const { return m_articleSamples; }
    bool hasReadingSamples() const { return m_hasReadingSamples; }

    bool readingSamplesAvailable() const;
    // A new shop article on every call, with only what the graph knows of the work: its
    // leading article's id, cover, title, work id, cover size and samples.
    std::shared_ptr<MZRShopArticle> shopArticle() const;

    // "proben" -> the samples, each mapped element kept once.
    static MZRJSONMappingConfiguration::AttributeBlock articleSamplesMappingBlock();

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QVariant m_werkId;
    QVariant m_mainArticleId;
    QVariantList m_articleIds;
    QString m_title;
    QVariant m_rating;
    QVariant m_weighting;
    QString m_coverbild;
    double m_coverbildWidth = 0;
    double m_coverbildHeight = 0;
    MZRShopArticleSampleSet m_articleSamples;
    bool m_hasReadingSamples = false;
};
