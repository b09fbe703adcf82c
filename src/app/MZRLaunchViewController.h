#pragma once

#include "ui/ViewController.h"

// The first screen until the root tab bar takes the window over: the shop's name,
// logo and version in the theme's colours and fonts.
class MZRLaunchViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    using ViewController::ViewController;

protected:
    void loadView() override;
};
