/*
 * Reads two forms of server paging object into one record. Both factories use the same lenient
 * readers, so a field may come as a number, a numeric text or a boolean, and a missing one becomes
 * 0 or false.
 */
#include "MZRPagingInfo.h"

#include "MZRJSONMapping.h"

namespace {

// The integer value of a number or numeric text; 0 for anything else.
qint64 integerOf(const QJsonValue& value)
{
    // " 3 " gives 3; a text that is no number converts to 0.
    if (value.isString())
        return mzr_number::integerValue(QVariant(value.toString().trimmed().toDouble()));
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return mzr_number::integerValue(mzr_number::fromJSON(value));
}

bool boolOf(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    // " TRUE " and "1" are true; "false" and "" hold no number, read as 0 and are false.
    if (value.isString())
        return value.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || integerOf(value) != 0;
    return integerOf(value) != 0;
}

} // namespace

std::shared_ptr<MZRPagingInfo> MZRPagingInfo::pagingInfoWithSortimentPagingDictionary(const QJsonObject& paging)
{
    auto info = std::make_shared<MZRPagingInfo>();
    info->m_currentPage = integerOf(paging.value(QLatin1String("aktuelleSeite")));
    info->m_pageSize = integerOf(paging.value(QLatin1String("anzahlArtikelProSeite")));
    info->m_nextPageAvailable = boolOf(paging.value(QLatin1String("naechsteSeiteVerfuegbar")));
    info->m_totalNumberOfPages = integerOf(paging.value(QLatin1String("anzahlSeiten")));
    return info;
}

std::shared_ptr<MZRPagingInfo> MZRPagingInfo::pagingInfoWithReviewsPagingDictionary(const QJsonObject& paging)
{
    auto info = std::make_shared<MZRPagingInfo>();
    info->m_currentPage = integerOf(paging.value(QLatin1String("seite")));
    info->m_nextPageAvailable = boolOf(paging.value(QLatin1String("naechsteSeiteVorhanden")));
    // The requests send "seitenAnzahl" as the number of items per page.
    info->m_pageSize = integerOf(paging.value(QLatin1String("seitenAnzahl")));
    // Differs from the default 0, so an unnamed count is not taken for a list without pages.
    info->m_totalNumberOfPages = -1;
    return info;
}
