#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

// Developer builds: the login form presented as the app presents it, opened with
// `--screen MZRLoginTableViewController`. A screenshot waits until the form is shown.
class MZRAccountSampleLoginForm : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRAccountSampleLoginForm(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override { return !m_shown; }

protected:
    void viewDidAppear(bool animated) override;

private:
    bool m_presented = false;
    bool m_shown = false;
};
