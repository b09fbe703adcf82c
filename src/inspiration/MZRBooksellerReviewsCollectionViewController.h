#pragma once

#include "MZRShopArticleCollectionViewController.h"
#include "MZRTableCellHeaderCollectionViewCell.h"

#include <QString>

#include <memory>

inline const QString kMZRBooksellerReviewsFloatingAlert = QStringLiteral("kMZRBooksellerReviewsFloatingAlert");

// The bookseller tips as bookseller cells. On the phone a header row above them opens the
// top booksellers; a hint about the tips follows every page until it is closed once.
class MZRBooksellerReviewsCollectionViewController : public MZRShopArticleCollectionViewController,
                                                     public MZRTableCellHeaderCollectionViewCellDelegate {
    Q_OBJECT

public:
    MZRBooksellerReviewsCollectionViewController(std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource,
                                                 MZRShopType shopType, QObject* parent = nullptr);
    ~MZRBooksellerReviewsCollectionViewController() override;

    // Bookseller cells, made for books whatever the list's shop type.
    static MZRShopArticleCellClass booksellerCellClass();
    // Bookseller cells in every mode.
    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override;
    void registerCollectionViewCells() override;
    // The hint's strip sits in the top inset, the tab bar in the bottom one; a list not
    // yet scrolled starts with the strip in view.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    QList<GVKFloatingAlert> prepareFloatingAlertsWithDataLoadingState(qulonglong state) override;
    void didCloseFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;

    QString tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(MZRTableCellHeaderCollectionViewCell& cell,
                                                                      const platform::ui::IndexPath& indexPath) override;
    // Pushes the top booksellers.
    void tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(MZRTableCellHeaderCollectionViewCell& cell,
                                                                          MZRTableCellHeaderCollectionViewCell& headerCell) override;

protected:
    void viewDidLoad() override;
};
