#pragma once

#include "MZRBaseSearchViewController_iPad.h"

#include "MZRFirstLoadReporting.h"

#include <QPointer>

#include <memory>

#include "MZRInspirationViewController.h"
class MZRMandant;

// The inspiration tab's first screen on the tablet: frames the phone's root, with the
// search field in the bar and the tenant's logo on its left.
class MZRInspirationViewController_iPad : public MZRBaseSearchViewController_iPad, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRInspirationViewController_iPad(QObject* parent = nullptr);
    ~MZRInspirationViewController_iPad() override;

    // Made when the view loads; it holds the page.
    MZRInspirationViewController* inspirationViewController() const { return m_inspirationViewController; }
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

    // Until the page is first filled.
    bool isLoadingFirstContent() const override;

    void updateNavigationItemWithMandant(const std::shared_ptr<MZRMandant>& mandant);

protected:
    void viewDidLoad() override;

private:
    QPointer<MZRInspirationViewController> m_inspirationViewController;
};
