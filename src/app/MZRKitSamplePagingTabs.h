#pragma once

#include "MZRBaseViewController.h"

class GVKPagingTabViewController;

// Developer builds: two pages under the paging tab bar, as the customer's lists show
// them, opened with `--screen MZRKitSamplePagingTabs`.
class MZRKitSamplePagingTabs : public MZRBaseViewController {
    Q_OBJECT

public:
    explicit MZRKitSamplePagingTabs(QObject* parent = nullptr);

    GVKPagingTabViewController* pagingTabViewController() const { return m_pagingTabViewController; }

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    GVKPagingTabViewController* m_pagingTabViewController = nullptr;
};
