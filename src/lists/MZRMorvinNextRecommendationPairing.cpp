/*
 * Reduces work and bookseller numbers to positive integers and joins links with articles on them.
 * The wish list has to be set before links are added, because addLinks decides then which side of
 * a link counts and keeps only the outcome. It fills an ordered list of works and a map from work
 * to bookseller, from which the id texts, the lookups and the joined recommendations are read.
 * Clearing empties those two and keeps the wish list.
 */
#include "MZRMorvinNextRecommendationPairing.h"

#include "MZRJSONMapping.h"
#include "MZRShopArticle.h"
#include "MZRWZWLink.h"

#include <QSet>

#include <cmath>

namespace {

// 7.0 gives 7, while 7.5, 0 and -3 give nothing. The result is read from the number itself, not
// from the double, which cannot hold every integer above 2^53.
std::optional<qint64> wholeNumber(const QVariant& number)
{
    if (!mzr_number::isNumber(number))
        return std::nullopt;
    const double value = number.toDouble();
    // Infinity equals its own floor, so without the finite test it would pass as a whole number.
    if (!std::isfinite(value) || std::floor(value) != value || value <= 0)
        return std::nullopt;
    return mzr_number::integerValue(number);
}

} // namespace

const QString MZRMorvinNextRecommendationPairing::kRecommendationGroup = QStringLiteral("empfehlungen");

MZRMorvinNextRecommendationPairing::Articles MZRMorvinNextRecommendationPairing::recommendedArticles(
    const MZRRecommendationGroups& groups)
{
    const auto found = groups.find(kRecommendationGroup);
    return found == groups.end() ? Articles() : found->second;
}

MZRMorvinNextRecommendationPairing::MZRMorvinNextRecommendationPairing(const Articles& wishlistArticles)
{
    setWishlistArticles(wishlistArticles);
}

void MZRMorvinNextRecommendationPairing::setWishlistArticles(const Articles& wishlistArticles)
{
    // Replaces the former works. Repeated ones may stay in the list, as it is only asked whether
    // it contains a work.
    m_wishlistWorks.clear();
    for (const auto& article : wishlistArticles) {
        if (article) {
            if (const auto work = wholeNumber(article->werkId()))
                m_wishlistWorks.append(*work);
        }
    }
}

// With work 5 on the wish list, a link of 5 and 8 gives 8, one of 8 and 5 gives 8 too, and one
// with no usable first work and 5 as its second gives nothing.
std::optional<qint64> MZRMorvinNextRecommendationPairing::recommendedWork(const MZRWZWLink& link) const
{
    const auto first = wholeNumber(link.werkId1());
    if (first && !m_wishlistWorks.contains(*first))
        return first;
    const auto second = wholeNumber(link.werkId2());
    // A link that names only a work of the wish list recommends nothing.
    if (!first && second && m_wishlistWorks.contains(*second))
        return std::nullopt;
    return second;
}

void MZRMorvinNextRecommendationPairing::addLinks(const Links& links, qsizetype limit)
{
    qsizetype visited = 0;
    for (const auto& link : links) {
        if (limit >= 0 && visited >= limit)
            break;
        // Counted before the checks, so null links and links without a work use up the limit too:
        // a limit of 3 with one null link adds two works at most.
        ++visited;
        if (!link)
            continue;
        const auto work = recommendedWork(*link);
        if (!work)
            continue;
        // A work already listed is not skipped here, since a later link may still supply its
        // bookseller. If the first link of work 8 names none and the second names 0 and 31, the
        // work keeps its early place and gets 31.
        if (!m_works.contains(*work))
            m_works.append(*work);
        if (m_booksellerByWork.contains(*work))
            continue;
        for (const QVariant& id : link->booksellerIds()) {
            const QString text = decimalId(id);
            if (!text.isEmpty()) {
                m_booksellerByWork.insert(*work, text);
                break;
            }
        }
    }
}

void MZRMorvinNextRecommendationPairing::clear()
{
    m_works.clear();
    m_booksellerByWork.clear();
}

QStringList MZRMorvinNextRecommendationPairing::workIds() const
{
    QStringList ids;
    for (const qint64 work : m_works)
        ids << QString::number(work);
    return ids;
}

QString MZRMorvinNextRecommendationPairing::booksellerIdForArticle(const MZRShopArticle& article) const
{
    const auto work = wholeNumber(article.werkId());
    return work ? m_booksellerByWork.value(*work) : QString();
}

std::vector<MZRMorvinNextRecommendation> MZRMorvinNextRecommendationPairing::recommendations(
    const Articles& lookedUpArticles) const
{
    // Only an index: the order of the result comes from the works. Works 8 and 3 with looked-up
    // articles for 3, 8 and 8 again give the first article of 8, then that of 3.
    QHash<qint64, std::shared_ptr<MZRShopArticle>> articleByWork;
    for (const auto& article : lookedUpArticles) {
        if (!article)
            continue;
        if (const auto work = wholeNumber(article->werkId()); work && !articleByWork.contains(*work))
            articleByWork.insert(*work, article);
    }
    std::vector<MZRMorvinNextRecommendation> result;
    for (const qint64 work : m_works) {
        // A work missing from the index yields a null pointer and is passed over; a missing
        // bookseller yields an empty text and the article stays.
        if (const auto article = articleByWork.value(work))
            result.push_back({article, m_booksellerByWork.value(work)});
    }
    return result;
}

QString MZRMorvinNextRecommendationPairing::decimalId(const QVariant& number)
{
    const auto whole = wholeNumber(number);
    return whole ? QString::number(*whole) : QString();
}
