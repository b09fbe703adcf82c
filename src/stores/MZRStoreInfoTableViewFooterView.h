#pragma once

#include "ui/TableViewHeaderFooterView.h"

// The table's container of a store list's footer; the content fills it.
class MZRStoreInfoTableViewFooterView : public platform::ui::TableViewHeaderFooterView {
    Q_OBJECT

public:
    platform::ui::View* content() const { return customView(); }
    void setContent(platform::ui::View* content) { setCustomView(content); }
};
