#pragma once

#include "MZRStoreLocatorViewController_iPad.h"

// Developer builds, tablet: the store locator as the tablet's store tab shows it, with the
// pane of a look chosen and, for some looks, a main store chosen, a store search made or a
// region opened inside the all-stores pane. The picture waits until all of it has loaded.
class MZRStoresSampleTabletLocator : public MZRStoreLocatorViewController_iPad {
    Q_OBJECT

public:
    struct Look {
        qsizetype item = 0;         // the pane: 0 the stores nearby, 1 all stores
        bool withMainStore = false; // without a chosen main store, store 4711 is chosen and kept
        QString searchTerm;         // searched in the all-stores pane
        qint64 regionId = 0;        // opened in the all-stores pane
    };

    explicit MZRStoresSampleTabletLocator(Look look, QObject* parent = nullptr);

    const Look& look() const { return m_look; }
    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void viewDidLoad() override;
    void shownPaneDidFinishFirstLoad() override;

private:
    void openRegion();
    void finishWhenSettled();
    void finish();

    Look m_look;
    bool m_loading = true;
    bool m_waiting = false;
};
