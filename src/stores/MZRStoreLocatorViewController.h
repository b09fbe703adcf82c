/*
 * Declares a plain container that embeds the start list and adds no content of its own.
 */
#pragma once

#include "MZRBaseViewController.h"

class MZRStoreLocatorTableViewController;

// The phone's store locator tab: the start list, full size.
class MZRStoreLocatorViewController : public MZRBaseViewController {
    Q_OBJECT

public:
    explicit MZRStoreLocatorViewController(QObject* parent = nullptr);

    // Null until the view has loaded.
    MZRStoreLocatorTableViewController* tableViewController() const { return m_tableViewController; }

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    // Made in viewDidLoad and added there as a child controller.
    MZRStoreLocatorTableViewController* m_tableViewController = nullptr;
};
