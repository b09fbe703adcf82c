#pragma once

#include "MZRHistoryCollectionViewDataSourceDelegate.h"
#include "MZRShopArticleCollectionViewController.h"

#include <memory>

class MZRArticleList;
class MZRHistoryCollectionViewDataSource;

inline const QString kArticleHistoryFloatingAlert = QStringLiteral("kArticleHistoryFloatingAlert");

// The history page's list: the reading-sample row, then the viewed articles by day, as a
// grid or a list of the page's own (toggled in the articles' heading, never stored), and
// the footer with load-more and delete. Rebuilt from the lists at every appearance, one
// batch again; while both histories are empty it shows a notice that cannot be closed.
class MZRHistoryArticleCollectionViewController : public MZRShopArticleCollectionViewController,
                                                  public MZRHistoryCollectionViewDataSourceDelegate {
    Q_OBJECT

public:
    static constexpr MZRShopType kShopType = MZRShopTypeToys;
    static constexpr double kGroupHeaderHeight = 45.0;
    static constexpr double kDayHeaderHeight = 30.0;
    static constexpr double kHeaderWidth = 320.0;

    explicit MZRHistoryArticleCollectionViewController(std::shared_ptr<MZRHistoryCollectionViewDataSource> dataSource,
                                                       QObject* parent = nullptr);
    ~MZRHistoryArticleCollectionViewController() override;

    const std::shared_ptr<MZRHistoryCollectionViewDataSource>& historyDataSource() const { return m_historyDataSource; }
    // 0 grid, 1 list; 0 at first.
    quint64 layoutToggleButtonState() const { return m_layoutToggleButtonState; }

    // One batch again, rebuilt from the lists, then the empty notice shown or removed.
    void reloadData() override;
    // The items come from the lists, not from a load.
    void loadContentWithCompletion(LoadContentCompletion handler) override;
    void registerCollectionViewCells() override;

    // A cell of the reading-sample row: the width shared by the cells that fit (one at
    // least), the reading-sample cell's height.
    QSizeF readingSampleCellSize();
    // The row shows every reading sample there is.
    bool isDisplayingAllReadingSamples() const;
    void updateLayoutButton(platform::ui::Button& button);
    // Asks before it empties the list.
    void showDeleteWarningForArticleList(MZRArticleList& list);

    void didDisplayLayoutButton(MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button) override;
    void didPressLayoutButton(MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button) override;
    void didPressDeleteButton(MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button) override;
    void openReadingSampleForArticle(MZRHistoryCollectionViewDataSource& dataSource,
                                     const std::shared_ptr<MZRShopArticle>& article) override;
    void didDisplayReadingSamplesActionButton(MZRHistoryCollectionViewDataSource& dataSource,
                                              platform::ui::Button& button) override;
    void didPressReadingSamplesActionButton(MZRHistoryCollectionViewDataSource& dataSource,
                                            platform::ui::Button& button) override;

    std::optional<QSizeF> sizeForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                 platform::ui::CollectionViewLayout& layout,
                                                 const platform::ui::IndexPath& indexPath) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;
    std::optional<QSizeF> referenceSizeForFooterInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    // A new width of the list rebuilds the reading-sample row for it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateEmptyNotice();

    std::shared_ptr<MZRHistoryCollectionViewDataSource> m_historyDataSource;
    quint64 m_layoutToggleButtonState = 0;
};
