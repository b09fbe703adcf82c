#pragma once

#include "ui/SearchBar.h"

// The search field of the linked-articles search. Its look (no background, its icon,
// the field's colour and fonts, the clear button while editing) comes from the
// appearance registry under this class's name.
class MZRMorvinNextSearchBar : public platform::ui::SearchBar {
    Q_OBJECT

public:
    using platform::ui::SearchBar::SearchBar;
};
