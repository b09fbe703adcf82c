#pragma once

#include "ui/BarButtonItem.h"

// The close, cancel and back buttons of option sheets and form sheets. Made from a
// system item it carries its own tint, "CMNavItSel", whatever the bar's buttons get.
class MZROptionsBarButtonItem : public platform::ui::BarButtonItem {
    Q_OBJECT

public:
    using platform::ui::BarButtonItem::BarButtonItem;
    MZROptionsBarButtonItem(SystemItem systemItem, Action action, QObject* parent = nullptr);
};
