#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRTopBooksellersTableViewController.h"

// Developer builds: the inspiration page's lists for a look (`--screen NAME`):
// `MZRTopBooksellersTableViewController` (the local backend's 100 top booksellers).
class MZRInspirationSampleLists {
public:
    static void registerScreens();
};

// The top booksellers, finished for a screenshot once the list has its answer.
class MZRInspirationSampleTopBooksellers : public MZRTopBooksellersTableViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    using MZRTopBooksellersTableViewController::MZRTopBooksellersTableViewController;
    bool isLoadingFirstContent() const override { return m_loading; }
    void tableViewControllerDidReloadData(MZRBaseTableViewController& controller) override;

private:
    bool m_loading = true;
};
