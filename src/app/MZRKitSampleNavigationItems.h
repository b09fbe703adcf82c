#pragma once

#include "MZRPlaceholderViewController.h"

// Developer builds: the table of navigation items, a row of each type, opened with
// `--screen MZRKitSampleNavigationItems`. A stand-in until the table is filled.
class MZRKitSampleNavigationItems : public MZRPlaceholderViewController {
    Q_OBJECT

public:
    explicit MZRKitSampleNavigationItems(QObject* parent = nullptr);
};
