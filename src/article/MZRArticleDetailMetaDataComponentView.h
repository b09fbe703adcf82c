#pragma once

#include "MZRArticleDetailComponentView.h"

#include "MZRExpandableLabel.h"
#include "MZRShopType.h"

#include <QCollator>
#include <QStringList>
#include <QVariantMap>

#include <utility>
#include <vector>

// The article's bibliographic and product data as one running text of "label: value"
// entries joined by " • ". A sorting list per shop type names the entries that come
// first; every other non-empty entry follows in the order of its label.
class MZRArticleDetailMetaDataComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    // The sorting list of the app's resources.
    static inline const QString kSortingResource = QStringLiteral(":/MZR-ArticleMetaDataSorting.plist");

    explicit MZRArticleDetailMetaDataComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    // Every key with its value, empty where the article has none, in the order of the
    // table of keys.
    using MetaData = std::vector<std::pair<QString, QString>>;
    static MetaData articlesMetaData(const MZRShopArticle& article);
    static QString shopTypeKey(MZRShopType shopType);
    // The running text of the metadata with this component's sorting.
    QString metaDataText(const MZRShopArticle& article) const;

    // Shop-type key to the keys in display order; empty without a sorting file.
    const QVariantMap& sorting() const { return m_sorting; }
    void setSorting(const QVariantMap& sorting) { m_sorting = sorting; }
    // The sorting list of a file; empty when it is missing or no dictionary.
    static QVariantMap sortingFromFile(const QString& path);

    MZRExpandableLabel* metaDataLabel() const { return m_metaDataLabel; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    MZRExpandableLabel* m_metaDataLabel = nullptr;
    QVariantMap m_sorting;
    QCollator m_collator;
};
