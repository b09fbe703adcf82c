#pragma once

#include "GVKFloatingAlert.h"
#include "MZRShopArticleCollectionViewController.h"

class MZRRecommendationCollectionDataSource;

// The recommendation grid: small cover cells in a fixed flow layout that never follows
// the article lists' layout setting. A failed load shows no message.
class MZRRecommendationCollectionViewController : public MZRShopArticleCollectionViewController {
    Q_OBJECT

public:
    static constexpr double kInteritemSpacing = 10;

    MZRRecommendationCollectionViewController(std::shared_ptr<MZRRecommendationCollectionDataSource> dataSource,
                                              MZRShopType shopType, QObject* parent = nullptr);

    std::shared_ptr<MZRRecommendationCollectionDataSource> recommendationDataSource() const;
    static std::shared_ptr<platform::ui::CollectionViewFlowLayout> recommendationLayout();
    // 22 on the tablet, 0 on the phone.
    static double sideInset();

    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override;
    QList<GVKFloatingAlert> prepareFloatingAlertsWithDataLoadingState(qulonglong state) override;
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

protected:
    void viewDidLoad() override;
};
