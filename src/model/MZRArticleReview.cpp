/*
 * Fills a review from the backend's JSON and turns its fields into display text. The mapping rules
 * lead from the backend's keys to property names, and the property table leads from those names to
 * the fields, so a rule's target has to be spelled as in the table. The display methods only work
 * with what has been filled in: a missing text, reviewer or date shortens or drops the result
 * instead of failing.
 */
#include "MZRArticleReview.h"

#include "MZRCommonJSONMappingBlocks.h"
#include "MZRDisplayDateFormat.h"
#include "MZRModelEnvironment.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRStringAddition.h"

#include "foundation/LocalizedStrings.h"

namespace {

// Text in a theme font class: the class name for views that resolve it, and the font when
// the theme knows it.
platform::AttributedString attributedStringWithFontClass(const QString& text, const QString& fontClass)
{
    QVariantMap attributes{{platform::AttributedString::FontClassAttributeName, fontClass}};
    const QVariant font = MZRModelEnvironment::fontWithClass(fontClass);
    // An invalid variant is left out, so a reader of the font attribute finds no entry rather than
    // an unusable one.
    if (font.isValid())
        attributes.insert(platform::AttributedString::FontAttributeName, font);
    return platform::AttributedString(text, attributes);
}

} // namespace

QString MZRArticleReview::previewText() const
{
    // A null text stays null, whereas a text of blanks only comes out empty. For other texts line
    // breaks count as blanks too: "Good \n\n book" becomes "Good book".
    if (m_text.isNull())
        return {};
    // Trimmed, split at every blank or line break, joined with single spaces.
    return mzr_stringByTrimmingWhitespaces(m_text).simplified();
}

std::optional<platform::AttributedString>
MZRArticleReview::attributedReviewerInfoStringWithPrimaryFontClass(const QString& primaryFontClass,
                                                                   const QString& secondaryFontClass) const
{
    // Nothing is returned here rather than an empty line, so the caller can tell that there is no
    // reviewer to show.
    if (!m_reviewer)
        return std::nullopt;
    // Built from up to three pieces, of which only the name is always appended. The blanks belong
    // to the outer pieces: the prefix ends with one and the date piece begins with one. A piece
    // that is left out therefore leaves no stray blank, and a reviewer Anna without prefix and
    // date gives just "Anna".
    platform::AttributedString line;
    // Asked before the name is read: reading an empty name makes the reviewer anonymous.
    if (m_reviewer->isBookseller().toBool() && !m_reviewer->isAnonymous())
        line.append(attributedStringWithFontClass(
            platform::localizedString(QStringLiteral("generic_by"), QString()) + QLatin1Char(' '), secondaryFontClass));
    line.append(attributedStringWithFontClass(m_reviewer->name(), primaryFontClass));
    // A review without its date ends with the name, not with a bare "am".
    if (m_date.isValid())
        line.append(attributedStringWithFontClass(
            QStringLiteral(" %1 %2").arg(platform::localizedString(QStringLiteral("generic_date_on"), QString()),
                                         mzr_dateString(m_date)),
            secondaryFontClass));
    return line;
}

const MZRJSONPropertyTable& MZRArticleReview::jsonPropertyTable()
{
    using R = MZRArticleReview;
    // Made once and shared by all reviews. The reviewed article is not listed because it is a back
    // reference set through setArticle, not a value mapped from the JSON.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&R::m_title>(QStringLiteral("title")),
        mzr_jsonProperty<&R::m_text>(QStringLiteral("text")),
        mzr_jsonProperty<&R::m_rating>(QStringLiteral("rating")),
        mzr_jsonProperty<&R::m_date>(QStringLiteral("date")),
        mzr_jsonProperty<&R::m_numberOfTotalReviewRatings>(QStringLiteral("numberOfTotalReviewRatings")),
        mzr_jsonProperty<&R::m_numberOfPositiveReviewRatings>(QStringLiteral("numberOfPositiveReviewRatings")),
        mzr_jsonProperty<&R::m_articleId>(QStringLiteral("articleId")),
        mzr_jsonProperty<&R::m_reviewer>(QStringLiteral("reviewer")),
        mzr_jsonProperty<&R::m_reviewSource>(QStringLiteral("reviewSource")),
    };
    return table;
}

void MZRArticleReview::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                              MZRJSONMappingConfiguration& configuration)
{
    // Filled on the first call and constant from then on. The rules hold nothing of a single
    // review, so all reviews can share them.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.addMappingFromAttributeKeyPath(QStringLiteral("titel"), QStringLiteral("title"));
        // The backend counts in tenths of a star: 44 becomes 4 stars and 45 becomes 5.
        c.addMappingFromAttributeKeyPath(QStringLiteral("bewertung"), QStringLiteral("rating"),
                                         MZRCommonJSONMappingBlocks::ratingMappingBlock());
        // The backend's value is a UNIX time in milliseconds, as a number or as a text holding
        // one.
        c.addMappingFromAttributeKeyPath(QStringLiteral("angelegtAm"), QStringLiteral("date"),
                                         MZRCommonJSONMappingBlocks::unixTimestampToDateMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("bewertetAnzahl"),
                                         QStringLiteral("numberOfTotalReviewRatings"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("bewertetPositiv"),
                                         QStringLiteral("numberOfPositiveReviewRatings"));
        // A path into a nested object: the id is the "identNr" inside "artikel".
        c.addMappingFromAttributeKeyPath(QStringLiteral("artikel.identNr"), QStringLiteral("articleId"));
        c.addMappingFromAttributeKeyPath(
            QStringLiteral("bewerterProfil"), QStringLiteral("reviewer"),
            [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
                // Anything but an object yields the JSON null marker, so no reviewer is built from
                // a text, a number or null.
                if (!value.isObject())
                    return mzr_JSONNull();
                // The nested dictionary is handed to MZRReviewer, so changes to the keys of a
                // reviewer belong there and not in these rules.
                return QVariant::fromValue(MZRReviewer::mzr_objectWithJSONDictionary(value.toObject()));
            });
        c.addMappingFromAttributeKeyPath(QStringLiteral("bewertungsherkunft"), QStringLiteral("reviewSource"));
        return c;
    }();
    // The rules have to be in the configuration before the base class runs, since it maps with
    // what the configuration holds at that moment. The caller's configuration keeps them
    // afterwards.
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}
