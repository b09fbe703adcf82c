#pragma once

#include "MZRWishlistViewController.h"

// Developer builds: the wish list page in list layout with a selected store, opened with
// `--screen MZRListsSampleWishlistRows`: each book row asks its availability in that store.
// Without a selected store it takes store 4711 of the local backend as the temporary store,
// as a choice in the store picker would; an empty wish list gets two books and an e-book of
// the local backend. `--sample-lists N` fills the wish list beforehand.
class MZRListsSampleWishlistRows : public MZRWishlistViewController {
    Q_OBJECT

public:
    explicit MZRListsSampleWishlistRows(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override
    {
        return m_pendingLoads > 0 || MZRWishlistViewController::isLoadingFirstContent();
    }

protected:
    void viewDidLoad() override;

private:
    void loadEnded();

    int m_pendingLoads = 0;
};
