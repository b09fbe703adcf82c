#pragma once

#include "MZRJSONMapping.h"

#include "foundation/KeyedArchive.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

enum MZRFavoriteType : quint64 {
    MZRFavoriteTypeBookseller = 0,
    MZRFavoriteTypeCategory = 1,
};

class MZRFavorite;
using MZRFavoriteList = std::vector<std::shared_ptr<MZRFavorite>>;

// A bookseller or a shop category the user marked. Two favourites are the same when
// their type and parameter (reviewer id or category id) are; title, shop type and date
// do not count.
class MZRFavorite : public MZRJSONObject<MZRFavorite>, public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("MZRFavorite");

    static std::shared_ptr<MZRFavorite> favoriteWithType(quint64 type, const QString& title, quint64 shopType,
                                                         const QString& parameter);

    quint64 type() const { return m_type; }
    void setType(quint64 type) { m_type = type; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& parameter() const { return m_parameter; }
    void setParameter(const QString& parameter) { m_parameter = parameter; }
    const QDateTime& dateAdded() const { return m_dateAdded; }
    void setDateAdded(const QDateTime& date) { m_dateAdded = date; }
    quint64 shopType() const { return m_shopType; }
    void setShopType(quint64 shopType) { m_shopType = shopType; }

    // A favourite without parameter is the same as no other.
    bool isEqualToFavorite(const MZRFavorite* other) const;
    friend bool operator==(const MZRFavorite& a, const MZRFavorite& b) { return &a == &b || a.isEqualToFavorite(&b); }
    size_t hash() const;

    // The favourite as an inspiration module; empty for types without one. A missing
    // title becomes the empty text, on the favourite too.
    QJsonObject inspirationDictionaryRepresentation();

    // A default favourite of an inspiration placeholder: "type" ("bookseller" or
    // "articles"), "shopType" (a shop identifier) and "subElements" (the first gives
    // "navigationsId" and "title").
    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<MZRFavorite> decode(platform::KeyedUnarchiver& coder);

private:
    quint64 m_type = MZRFavoriteTypeBookseller;
    QString m_title;
    QString m_parameter;
    QDateTime m_dateAdded;
    quint64 m_shopType = 0;
};
