#pragma once

#include "MZRJSONMapping.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// A reviewing customer or bookseller with the public part of the profile. Not archived.
class MZRReviewer : public MZRJSONObject<MZRReviewer> {
public:
    // Numbers, invalid when unknown.
    const QVariant& reviewerId() const { return m_reviewerId; }
    void setReviewerId(const QVariant& reviewerId) { m_reviewerId = reviewerId; }
    const QVariant& customerId() const { return m_customerId; }
    void setCustomerId(const QVariant& customerId) { m_customerId = customerId; }
    const QVariant& storeId() const { return m_storeId; }
    void setStoreId(const QVariant& storeId) { m_storeId = storeId; }
    // A number holding a boolean; invalid when the profile does not say.
    const QVariant& isBookseller() const { return m_isBookseller; }
    void setIsBookseller(const QVariant& isBookseller) { m_isBookseller = isBookseller; }

    // The name; a missing or empty one becomes the localized default of a bookseller or a
    // customer on reading, and from then on the reviewer is anonymous.
    QString name();
    void setName(const QString& name) { m_name = name; }
    bool isAnonymous() const { return m_isAnonymous; }

    const QString& email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }
    // A path below the bookseller image service.
    const QString& profilImageUrl() const { return m_profilImageUrl; }
    void setProfilImageUrl(const QString& url) { m_profilImageUrl = url; }
    const QString& city() const { return m_city; }
    void setCity(const QString& city) { m_city = city; }
    const QString& department() const { return m_department; }
    void setDepartment(const QString& department) { m_department = department; }
    const QString& favoriteAuthors() const { return m_favoriteAuthors; }
    void setFavoriteAuthors(const QString& authors) { m_favoriteAuthors = authors; }
    // The "identifier" of every member of "topTitel", in the members' order in the answer
    // (read through MZRJSONReader; in name order otherwise).
    const QVariantList& favoriteArticleEANs() const { return m_favoriteArticleEANs; }
    void setFavoriteArticleEANs(const QVariantList& eans) { m_favoriteArticleEANs = eans; }

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    QVariant m_reviewerId;
    QVariant m_customerId;
    QString m_name;
    QString m_email;
    QString m_profilImageUrl;
    QVariant m_storeId;
    QString m_city;
    QString m_department;
    QString m_favoriteAuthors;
    QVariantList m_favoriteArticleEANs;
    QVariant m_isBookseller;
    bool m_isAnonymous = false;
};
