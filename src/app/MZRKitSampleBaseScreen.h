#pragma once

#include "MZRBaseViewController.h"

// Developer builds: a plain base screen as every feature screen starts from, opened with
// `--screen MZRKitSampleBaseScreen` for a look at what the base gives it.
class MZRKitSampleBaseScreen : public MZRBaseViewController {
    Q_OBJECT

public:
    explicit MZRKitSampleBaseScreen(QObject* parent = nullptr);

    // No appearance entry names a sample: the title is fixed.
    void setLocalizedTitleByControllerIdentifier() override;

protected:
    void viewDidLoad() override;
};
