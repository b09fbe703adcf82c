#pragma once

class MZRBaseCollectionViewController;

namespace platform {
class Error;
}

// Hears when a collection screen has reloaded; every notice is optional. The base sends
// only the reload notice; screens that load their data themselves also report failures.
class MZRBaseCollectionViewControllerDelegate {
public:
    virtual ~MZRBaseCollectionViewControllerDelegate() = default;
    virtual void collectionViewControllerDidReloadData(MZRBaseCollectionViewController& controller) { (void)controller; }
    virtual void failedToReloadDataWithError(MZRBaseCollectionViewController& controller, const platform::Error& error)
    {
        (void)controller;
        (void)error;
    }
};
