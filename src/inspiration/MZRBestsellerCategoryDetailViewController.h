#pragma once

#include "MZRBaseInspirationCategoryDetailViewController.h"
#include "MZRTableCellHeaderCollectionViewCell.h"

class MZRBestsellerCategoryCollectionViewDataSource;

// One bestseller list: at most 100 books in the backend's own order, numbered, always as
// a grid. Its header names the list, or (opened from the inspiration page) is a row that
// leads to all bestseller lists; the tablet's side panel takes that row's place.
class MZRBestsellerCategoryDetailViewController : public MZRBaseInspirationCategoryDetailViewController,
                                                  public MZRTableCellHeaderCollectionViewCellDelegate {
    Q_OBJECT

public:
    static constexpr quint64 kLimitOfArticles = 100;
    static constexpr double kSectionHeaderHeight = 44.0;

    // The list, on a tablet inside its frame with the list marked in the panel. Not yet
    // pushed.
    static platform::ui::ViewController* bestsellerViewControllerWithCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                                             bool showBestsellerListsMenu);

    explicit MZRBestsellerCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category,
                                                       QObject* parent = nullptr);
    ~MZRBestsellerCategoryDetailViewController() override;

    MZRBestsellerCategoryCollectionViewDataSource* bestsellerDataSource() const;
    // Asks for the first page of another list, with the same limit and no sort or filter.
    void showCategory(const std::shared_ptr<MZRShopCategory>& category);

    bool showCategoryTitleAsSectionHeader() const { return m_showCategoryTitleAsSectionHeader; }
    void setShowCategoryTitleAsSectionHeader(bool show);
    // 44, or 0 where the panel replaces the header row and while the shop has no
    // bestseller lists.
    double sectionHeaderHeight() const;

    // The proposed insets, unchanged.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    QString tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(MZRTableCellHeaderCollectionViewCell& cell,
                                                                       const platform::ui::IndexPath& indexPath) override;
    // Pushes the menu of all lists.
    void tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(MZRTableCellHeaderCollectionViewCell& cell,
                                                                            MZRTableCellHeaderCollectionViewCell& headerCell) override;

protected:
    void viewDidLoad() override;

private:
    QString titleForHeader() const;

    bool m_showCategoryTitleAsSectionHeader = false;
};
