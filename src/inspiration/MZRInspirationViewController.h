#pragma once

#include "MZRBaseViewController.h"

#include "MZRFirstLoadReporting.h"

#include <QPointer>

#include <memory>

#include "MZRInspirationCollectionViewController.h"
class MZRMandant;

namespace platform::ui {
class TabBarController;
}

// The inspiration tab's first screen on the phone: frames the inspiration page and shows
// the tenant's logo as its title.
class MZRInspirationViewController : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRInspirationViewController(QObject* parent = nullptr);
    ~MZRInspirationViewController() override;

    // Made when the view loads.
    MZRInspirationCollectionViewController* inspirationViewController() const { return m_inspirationViewController; }
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

    // Until the page is first filled.
    bool isLoadingFirstContent() const override;

    void updateNavigationItemWithMandant(const std::shared_ptr<MZRMandant>& mandant);

    // The list of further tabs takes the app's tint and tab font.
    static void styleMoreList(platform::ui::TabBarController* tabBarController);

protected:
    void viewDidLoad() override;

private:
    QPointer<MZRInspirationCollectionViewController> m_inspirationViewController;
};
