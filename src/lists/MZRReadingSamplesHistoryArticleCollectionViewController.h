#pragma once

#include "MZRReadingSamplesHistoryCollectionViewDataSourceDelegate.h"
#include "MZRShopArticleCollectionViewController.h"

#include <memory>

class MZRArticleList;
class MZRReadingSamplesHistoryCollectionViewDataSource;

// The covers of the full reading-sample history, in the toys grid whatever the user's
// layout, with the load-more and delete footer always shown. It builds its items from the
// shared list instead of loading pages.
class MZRReadingSamplesHistoryArticleCollectionViewController : public MZRShopArticleCollectionViewController,
                                                                public MZRReadingSamplesHistoryCollectionViewDataSourceDelegate {
    Q_OBJECT

public:
    static constexpr MZRShopType kShopType = MZRShopTypeToys;

    explicit MZRReadingSamplesHistoryArticleCollectionViewController(
        std::shared_ptr<MZRReadingSamplesHistoryCollectionViewDataSource> dataSource, QObject* parent = nullptr);
    ~MZRReadingSamplesHistoryArticleCollectionViewController() override;

    // The reading-sample cell for every mode.
    static MZRShopArticleCellClass readingSampleCellClass();
    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override;

    const std::shared_ptr<MZRReadingSamplesHistoryCollectionViewDataSource>& historyDataSource() const
    {
        return m_historyDataSource;
    }
    // Set once the user deleted the list; the screen then leaves.
    bool didDeleteList() const { return m_didDeleteList; }

    void registerCollectionViewCells() override;
    // The items come from the list, not from a load.
    void loadContentWithCompletion(LoadContentCompletion handler) override;
    // Back to one batch, rebuilt from the list; the delegate hears of it.
    void resetContent() override;
    // Asks before it empties the list.
    void showDeleteWarningForArticleList(MZRArticleList& list);

    void didPressDeleteButton(MZRReadingSamplesHistoryCollectionViewDataSource& dataSource,
                              platform::ui::Button& button) override;
    void openReadingSampleForArticle(MZRReadingSamplesHistoryCollectionViewDataSource& dataSource,
                                     const std::shared_ptr<MZRShopArticle>& article) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRReadingSamplesHistoryCollectionViewDataSource> m_historyDataSource;
    bool m_didDeleteList = false;
};
