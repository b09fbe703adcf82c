#pragma once

#include "MZRBaseWebViewController.h"

// The linked-works graph's help: the page the bootstrap document names
// "webDovavurazuHelpURL". Without that link the screen loads nothing and stays empty.
class MZRNextHelpViewController : public MZRBaseWebViewController {
    Q_OBJECT

public:
    // Titled, with the help page's request (the address read now from the loaded bootstrap).
    explicit MZRNextHelpViewController(QObject* parent = nullptr);

    static MZRNextHelpViewController* controller() { return new MZRNextHelpViewController; }
};
