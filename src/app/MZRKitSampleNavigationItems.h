#pragma once

#include "MZRBaseNavigationItemTableViewController.h"

// Developer builds: the table of navigation items with a row of each type, section
// titles and a footer, opened with `--screen MZRKitSampleNavigationItems`.
class MZRKitSampleNavigationItems : public MZRBaseNavigationItemTableViewController {
    Q_OBJECT

public:
    explicit MZRKitSampleNavigationItems(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
