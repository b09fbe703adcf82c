#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRStoreLocatorViewController.h"

// Developer builds: the store locator's start list with a main store, opened with
// `--tab MZRStoreLocatorViewController --screen MZRStoresSampleMainStore`. Without a chosen
// main store it chooses store 4711 of the local backend (and keeps it, as a choice would).
class MZRStoresSampleMainStore : public MZRStoreLocatorViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRStoresSampleMainStore(QObject* parent = nullptr);
    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void viewDidLoad() override;

private:
    void finish();

    bool m_loading = true;
};
