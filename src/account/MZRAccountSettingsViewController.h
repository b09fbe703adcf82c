#pragma once

#include "MZRAccountSettingsTableViewController.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBaseViewController.h"

#include <QPointer>

// The account tab on the phone: its rows fill the screen.
class MZRAccountSettingsViewController : public MZRBaseViewController {
    Q_OBJECT

public:
    explicit MZRAccountSettingsViewController(QObject* parent = nullptr);

    // Made on first use.
    MZRAccountSettingsTableViewController* contentViewController();

protected:
    void viewDidLoad() override;
    // The rows hear the tab's appearances.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    QPointer<MZRAccountSettingsTableViewController> m_contentViewController;
};

// The account tab on the tablet: the same rows under the search bar.
class MZRAccountSettingsViewController_iPad : public MZRBaseSearchViewController_iPad {
    Q_OBJECT

public:
    explicit MZRAccountSettingsViewController_iPad(QObject* parent = nullptr);

    MZRAccountSettingsTableViewController* contentViewController() const;

protected:
    void viewDidLoad() override;
};
