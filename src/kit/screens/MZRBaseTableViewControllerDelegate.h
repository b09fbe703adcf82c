#pragma once

class MZRBaseTableViewController;

namespace platform {
class Error;
}

// Hears when a table screen has reloaded; every notice is optional. The base sends only
// the reload notice; screens that load their data themselves also report failures.
class MZRBaseTableViewControllerDelegate {
public:
    virtual ~MZRBaseTableViewControllerDelegate() = default;
    virtual void tableViewControllerDidReloadData(MZRBaseTableViewController& controller) { (void)controller; }
    virtual void failedToReloadDataWithError(MZRBaseTableViewController& controller, const platform::Error& error)
    {
        (void)controller;
        (void)error;
    }
};
