#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

#include <memory>
#include <vector>

class MZRShopArticle;
class MZRStoreAvailabilityView;
class MZRStoreInfo;
class MZRWishlistArticleListCellView;

namespace platform::ui {
class ScrollView;
}

// Developer builds: the store availability views of the wish list for a look, opened with
// `--screen MZRListsSampleAvailabilityRows`: the availability row in states 0 to 4 and 7,
// with and without title; the header bar with and without a store; the wish-list rows of
// a book and an e-book of the local backend, the book's availability asked in the
// selected store. Without a selected store it takes store 4711 as the temporary store,
// as a choice in the store picker would.
class MZRListsSampleAvailabilityRows : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRListsSampleAvailabilityRows(QObject* parent = nullptr);
    ~MZRListsSampleAvailabilityRows() override;

    bool isLoadingFirstContent() const override { return m_pendingLoads > 0; }

protected:
    void viewDidLoad() override;

private:
    void addStateRows(double& y, double width);
    void addHeaderBars(double& y, double width);
    void addWishlistRows(double& y, double width);
    void storeArrived(const std::shared_ptr<MZRStoreInfo>& store);
    void articlesArrived(const std::vector<std::shared_ptr<MZRShopArticle>>& articles);
    void checkBookAvailability();
    void loadEnded();

    platform::ui::ScrollView* m_scrollView = nullptr;
    MZRStoreAvailabilityView* m_storeBar = nullptr;
    std::vector<MZRWishlistArticleListCellView*> m_rows;
    int m_pendingLoads = 0;
};
