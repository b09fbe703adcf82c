#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"

// Developer builds: the stores near the current location, opened with
// `--screen MZRStoresSampleNearby`; with `--location LAT,LON` at that place, without it as
// this machine's position source answers (here: not available after the time-out).
class MZRStoresSampleNearby : public MZRStoreInfoGeoLocationTableViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRStoresSampleNearby(QObject* parent = nullptr);
    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void didFinishLoading(const Stores& stores, const platform::Error& error) override;

private:
    bool m_loading = true;
};
