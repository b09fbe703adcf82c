#pragma once

#include "MZRJSONMapping.h"

#include "foundation/AttributedString.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class MZRReviewer;
class MZRShopArticle;

// A customer's or bookseller's review of an article. Not archived.
class MZRArticleReview : public MZRJSONObject<MZRArticleReview> {
public:
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    // Whole stars, a number; invalid when unknown.
    const QVariant& rating() const { return m_rating; }
    void setRating(const QVariant& rating) { m_rating = rating; }
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    const QVariant& numberOfTotalReviewRatings() const { return m_numberOfTotalReviewRatings; }
    void setNumberOfTotalReviewRatings(const QVariant& number) { m_numberOfTotalReviewRatings = number; }
    const QVariant& numberOfPositiveReviewRatings() const { return m_numberOfPositiveReviewRatings; }
    void setNumberOfPositiveReviewRatings(const QVariant& number) { m_numberOfPositiveReviewRatings = number; }
    const QVariant& articleId() const { return m_articleId; }
    void setArticleId(const QVariant& articleId) { m_articleId = articleId; }
    const std::shared_ptr<MZRReviewer>& reviewer() const { return m_reviewer; }
    void setReviewer(const std::shared_ptr<MZRReviewer>& reviewer) { m_reviewer = reviewer; }
    // The reviewed article, held weakly: the article owns its reviews.
    std::shared_ptr<MZRShopArticle> article() const { return m_article.lock(); }
    void setArticle(const std::shared_ptr<MZRShopArticle>& article) { m_article = article; }
    const QString& reviewSource() const { return m_reviewSource; }
    void setReviewSource(const QString& source) { m_reviewSource = source; }

    // The text on one line: words separated by single spaces.
    QString previewText() const;

    // "<by> " (booksellers who are not anonymous yet), the reviewer's name, " <on> <date>";
    // the name in the primary font class, the rest in the secondary. None without reviewer.
    std::optional<platform::AttributedString>
    attributedReviewerInfoStringWithPrimaryFontClass(const QString& primaryFontClass,
                                                     const QString& secondaryFontClass) const;

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QString m_title;
    QString m_text;
    QVariant m_rating;
    QDateTime m_date;
    QVariant m_numberOfTotalReviewRatings;
    QVariant m_numberOfPositiveReviewRatings;
    QVariant m_articleId;
    std::shared_ptr<MZRReviewer> m_reviewer;
    std::weak_ptr<MZRShopArticle> m_article;
    QString m_reviewSource;
};
