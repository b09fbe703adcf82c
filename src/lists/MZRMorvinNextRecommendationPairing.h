#pragma once

#include "MZRWebService.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class MZRShopArticle;
class MZRWZWLink;

// A recommended article and the bookseller behind its link.
struct MZRMorvinNextRecommendation {
    std::shared_ptr<MZRShopArticle> article;
    // A decimal id; empty when no link of the article's work names a bookseller.
    QString booksellerId;
};

// Pairs the recommendation service's work-to-work links with articles by work: a link
// recommends its first work, or its second when the first is on the wish list, and an
// article belongs to the links that recommend its work. Positions never pair anything, as
// the service leaves out booksellers, repeats works and need not keep the order. A work's
// bookseller is the first whole, positive id of the first of its links that names one;
// links without one add their work but no bookseller. Ids are formatted from integers
// here, so a path built from them holds digits only.
class MZRMorvinNextRecommendationPairing {
public:
    using Articles = std::vector<std::shared_ptr<MZRShopArticle>>;
    using Links = std::vector<std::shared_ptr<MZRWZWLink>>;

    // The answer's group whose articles are the recommendations; other groups are not shown.
    static const QString kRecommendationGroup;
    // The articles of that group; none when the answer lacks it.
    static Articles recommendedArticles(const MZRRecommendationGroups& groups);

    MZRMorvinNextRecommendationPairing() = default;
    explicit MZRMorvinNextRecommendationPairing(const Articles& wishlistArticles);

    // The works on the wish list, read from its articles; links added later follow them.
    void setWishlistArticles(const Articles& wishlistArticles);
    // The work the link recommends; none when the link names no work.
    std::optional<qint64> recommendedWork(const MZRWZWLink& link) const;

    // Adds the first `limit` links (all with a negative limit) after those added so far.
    void addLinks(const Links& links, qsizetype limit = -1);
    // Forgets the links.
    void clear();

    // The recommended works, each once, in the order of their first link.
    const QList<qint64>& works() const { return m_works; }
    // The same as decimal texts, for the works lookup.
    QStringList workIds() const;
    QString booksellerIdForWork(qint64 work) const { return m_booksellerByWork.value(work); }
    // The bookseller of the link that recommends the article's work; empty for an article
    // without a work or whose work no link recommends.
    QString booksellerIdForArticle(const MZRShopArticle& article) const;

    // The looked-up articles in the order of the works, the first article of each work
    // once, each with its bookseller. Works the lookup did not answer are left out, and so
    // are articles of works no link recommends.
    std::vector<MZRMorvinNextRecommendation> recommendations(const Articles& lookedUpArticles) const;

    // A whole, positive number as a decimal text; empty otherwise.
    static QString decimalId(const QVariant& number);

private:
    QList<qint64> m_wishlistWorks;
    QList<qint64> m_works;
    QHash<qint64, QString> m_booksellerByWork;
};
