#pragma once

#include "MZRStoreLocatorViewController_iPad.h"

// Developer builds, tablet: the store locator with its all-stores pane chosen, opened with
// `--idiom pad --tab MZRStoreLocatorViewController --screen MZRStoresSampleTabletRegions`.
class MZRStoresSampleTabletRegions : public MZRStoreLocatorViewController_iPad {
    Q_OBJECT

public:
    explicit MZRStoresSampleTabletRegions(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
