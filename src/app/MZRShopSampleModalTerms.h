#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

#include <QPointer>

class MZRAGBViewController;

// Developer builds: the terms page presented modally, as a call-back from another shop
// page presents it, opened with `--screen MZRShopSampleModalTerms`. A screenshot waits
// for the terms page.
class MZRShopSampleModalTerms : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRShopSampleModalTerms(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override;

protected:
    void viewDidAppear(bool animated) override;

private:
    QPointer<MZRAGBViewController> m_terms;
    bool m_presented = false;
};
