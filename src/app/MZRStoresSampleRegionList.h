#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRStoreInfoTableViewController.h"

// Developer builds: the stores of one region of the local backend (North Rhine-Westphalia),
// opened with `--screen MZRStoresSampleRegionList` for a look at the store list.
class MZRStoresSampleRegionList : public MZRStoreInfoTableViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRStoresSampleRegionList(QObject* parent = nullptr);
    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void viewDidLoad() override;
    void didFinishLoadingRegion(const platform::Error& error) override;

private:
    bool m_loading = true;
};
