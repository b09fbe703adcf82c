#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRStoreRegionsTableViewController.h"

// Developer builds: the store regions by country, opened with `--screen MZRStoresSampleRegions`;
// with a search term (`MZRStoresSampleStoreSearch`), the results of searching it once the
// regions are there.
class MZRStoresSampleRegions : public MZRStoreRegionsTableViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRStoresSampleRegions(const QString& searchTerm = QString(), QObject* parent = nullptr);
    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void didFinishLoadingRegions(bool success) override;
    void didFinishSearch(bool success) override;

private:
    void finish();

    QString m_searchTerm;
    bool m_loading = true;
};
