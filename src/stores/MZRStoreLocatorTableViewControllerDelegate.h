#pragma once

#include "MZRBaseTableViewControllerDelegate.h"

#include <QtGlobal>

class MZRStoreLocatorTableViewController_iPad;

class MZRStoreLocatorTableViewControllerDelegate : public MZRBaseTableViewControllerDelegate {
public:
    // A menu row was chosen (0 the stores nearby, 1 all stores); the controller may be null
    // when the choice comes from elsewhere.
    virtual void didSelectNavigationItem(MZRStoreLocatorTableViewController_iPad* controller, qsizetype item) = 0;
};
