#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"
#include "MZRStoreSelectionTableViewController.h"

#include <QPointer>

// Developer builds: the store picker for one article of the backend in its form sheet, as
// the article page opens it, with `--screen MZRStoresSamplePicker`. The article id comes
// from MZR_SAMPLE_ARTICLE_ID (default 1001 of the local backend). A screenshot waits for
// the nearby stores, the regions and the availability answers; `--location LAT,LON` gives
// the nearby stores a place.
class MZRStoresSamplePicker : public MZRBaseViewController,
                              public MZRFirstLoadReporting,
                              public MZRStoreSelectionTableViewControllerDelegate {
    Q_OBJECT

public:
    static QString articleId();

    explicit MZRStoresSamplePicker(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override { return m_loading; }

    void didSelectStore(MZRStoreSelectionTableViewController& controller,
                        const std::shared_ptr<MZRStoreInfo>& store) override;
    void tableViewControllerDidReloadData(MZRBaseTableViewController& controller) override;

protected:
    void viewDidAppear(bool animated) override;

private:
    void finishWhenSettled();
    void finish();

    QPointer<MZRStoreSelectionTableViewController> m_picker;
    bool m_presented = false;
    bool m_loading = true;
    bool m_waiting = false;
};
