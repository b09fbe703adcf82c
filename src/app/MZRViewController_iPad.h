#pragma once

#include "MZRViewController.h"

// The tablet's root: its configured order names its own screens, and it offers no
// rearranging.
class MZRViewController_iPad : public MZRViewController {
    Q_OBJECT

public:
    using MZRViewController::MZRViewController;

    MZRNavigationController* navigationControllerWithRootViewControllerClassName(const QString& className) override;
    void setCustomizableViewControllers(const QList<platform::ui::ViewController*>& controllers) override;
};
