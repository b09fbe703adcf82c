#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRNextGraphViewController.h"

#include "foundation/MainQueue.h"

// Developer builds: the graph screen of the local backend's linked-works article, "Der
// Sommer am See" (article 1001, work 500), as the article page's graph button opens it.
// Its first load ends once the centre, every ring load and the loading animation are
// done, or once the offline alert shows.
class MZRNextGraphSample : public MZRNextGraphViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRNextGraphSample(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }

protected:
    void viewDidLoad() override;

private:
    void checkFirstLoad();

    platform::Timer m_check;
    bool m_loadingFirstContent = true;
};
