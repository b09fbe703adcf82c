/*
 * Fills a graph article from one entry of a linked-works answer and turns it into a shop article
 * on request. The mapping rules translate the answer's German keys into property names, which the
 * property table ties to members, while the samples bypass that table and are written by a block
 * of their own. The reading-sample flag is derived from the samples, so it is set after the base
 * mapping has run.
 */
#include "MZRNextArticle.h"

#include "MZRCommonJSONMappingBlocks.h"
#include "MZRShopArticle.h"

#include <algorithm>

const MZRJSONPropertyTable& MZRNextArticle::jsonPropertyTable()
{
    using A = MZRNextArticle;
    // Built on first use and shared by all instances. The names must match the target names in the
    // rules below, or a mapped value finds no member.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&A::m_werkId>(QStringLiteral("werkId")),
        mzr_jsonProperty<&A::m_mainArticleId>(QStringLiteral("mainArticleId")),
        mzr_jsonProperty<&A::m_articleIds>(QStringLiteral("articleIds")),
        mzr_jsonProperty<&A::m_title>(QStringLiteral("title")),
        mzr_jsonProperty<&A::m_rating>(QStringLiteral("rating")),
        mzr_jsonProperty<&A::m_weighting>(QStringLiteral("weighting")),
        mzr_jsonProperty<&A::m_coverbild>(QStringLiteral("coverbild")),
        mzr_jsonProperty<&A::m_coverbildWidth>(QStringLiteral("coverbildWidth")),
        mzr_jsonProperty<&A::m_coverbildHeight>(QStringLiteral("coverbildHeight")),
        mzr_jsonProperty<&A::m_hasReadingSamples>(QStringLiteral("hasReadingSamples")),
    };
    return table;
}

MZRJSONMappingConfiguration::AttributeBlock MZRNextArticle::articleSamplesMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        // Anything but an array leaves the samples as they were.
        if (!value.isArray())
            return;
        auto& article = static_cast<MZRNextArticle&>(object);
        // The union with an empty set drops repeats within the answer, and the assignment replaces
        // the samples held before.
        article.m_articleSamples
            = mzr_unionOfSamples({}, MZRShopArticleSample::mzr_arrayOfObjectsWithJSONArray(value.toArray()));
    };
}

void MZRNextArticle::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                            MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("fuehrendeArtikelId"), QStringLiteral("mainArticleId"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("artikelIds"), QStringLiteral("articleIds"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("titel"), QStringLiteral("title"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("durchschnittsbewertung"), QStringLiteral("rating"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("gewichtung"), QStringLiteral("weighting"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("coverbild"), QStringLiteral("coverbild"),
                                         MZRCommonJSONMappingBlocks::coverImageMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("coverbild.breite"), QStringLiteral("coverbildWidth"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("coverbild.hoehe"), QStringLiteral("coverbildHeight"));
        c.setMappingForAttributeKeyPath(QStringLiteral("proben"), articleSamplesMappingBlock());
        return c;
    }();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
    // Computed before the base call, this would still describe the samples from before this
    // answer.
    m_hasReadingSamples = readingSamplesAvailable();
}

bool MZRNextArticle::readingSamplesAvailable() const
{
    return std::any_of(m_articleSamples.cbegin(), m_articleSamples.cend(), [](const auto& sample) {
        return sample->isOpenableReadingSample();
    });
}

std::shared_ptr<MZRShopArticle> MZRNextArticle::shopArticle() const
{
    // The leading article's id becomes the shop article's identity; the null text stands for the
    // EAN, which a graph article does not hold.
    auto article = MZRShopArticle::createWithArticleId(m_mainArticleId, QString(), m_coverbild, m_title);
    article->setWerkId(m_werkId);
    article->setCoverbildWidth(m_coverbildWidth);
    article->setCoverbildHeight(m_coverbildHeight);
    article->setArticleSamples(m_articleSamples);
    return article;
}
