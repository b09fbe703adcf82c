#pragma once

#include "MZRInspirationModule.h"
#include "MZRShopArticle.h"

#include "foundation/Error.h"

#include <functional>

class MZRReviewer;

// Bookseller reviews of one reviewer: a reviews module of the backend, or a favourite
// bookseller.
class MZRInspirationModuleReviews : public MZRInspirationModule,
                                    public std::enable_shared_from_this<MZRInspirationModuleReviews> {
public:
    // The review list's address; it already carries a query.
    const QString& url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    const QString& reviewerId() const { return m_reviewerId; }
    void setReviewerId(const QString& reviewerId) { m_reviewerId = reviewerId; }
    const std::shared_ptr<MZRReviewer>& reviewer() const { return m_reviewer; }
    void setReviewer(const std::shared_ptr<MZRReviewer>& reviewer) { m_reviewer = reviewer; }
    const MZRShopArticleList& reviewedArticles() const { return m_reviewedArticles; }
    void setReviewedArticles(const MZRShopArticleList& articles) { m_reviewedArticles = articles; }

    // Loads the reviewer and the articles of their latest reviews into the module. A
    // failed load leaves neither and completes with nothing but its error, so that a
    // bookseller the backend does not know can be told from a failure that may pass.
    void loadReviewerWithCompletion(
        std::function<void(const std::shared_ptr<MZRReviewer>&, const MZRShopArticleList&, const platform::Error&)> completion);
    // A load of the reviewer has ended, with or without one.
    bool isReviewerLoadFinished() const { return m_reviewerLoadFinished; }

    static std::shared_ptr<MZRInspirationModuleReviews> mzr_objectWithJSONDictionary(const QJsonObject& dictionary);
    static const MZRJSONPropertyTable& jsonPropertyTable();

protected:
    const MZRJSONPropertyTable& mzr_propertyTable() const override { return jsonPropertyTable(); }

private:
    QString m_url;
    QString m_reviewerId;
    std::shared_ptr<MZRReviewer> m_reviewer;
    MZRShopArticleList m_reviewedArticles;
    bool m_reviewerLoadFinished = false;
};
