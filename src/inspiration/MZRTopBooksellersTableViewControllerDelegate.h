#pragma once

#include "MZRBaseTableViewControllerDelegate.h"

#include <memory>

class MZRReviewer;
class MZRTopBooksellersTableViewController;

// Hears which bookseller was picked in the top booksellers list.
class MZRTopBooksellersTableViewControllerDelegate : public MZRBaseTableViewControllerDelegate {
public:
    virtual void didSelectBookseller(MZRTopBooksellersTableViewController& controller,
                                     const std::shared_ptr<MZRReviewer>& bookseller) = 0;
};
