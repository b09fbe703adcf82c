#pragma once

#include "ui/TableViewHeaderFooterView.h"

namespace platform::ui {
class Label;
}

// A section header of the store picker: the section's title on the left, the title of the
// availability column on the right, a separator along the bottom.
class MZRStoreSelectionSectionHeaderView : public platform::ui::TableViewHeaderFooterView {
    Q_OBJECT

public:
    static QString reuseIdentifier() { return QStringLiteral("MZRStoreSelectionSectionHeaderView"); }
    MZRStoreSelectionSectionHeaderView();

    platform::ui::Label* storeInfoHeaderLabel() const { return m_storeInfoHeaderLabel; }
    platform::ui::Label* amountLabel() const { return m_amountLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_storeInfoHeaderLabel = nullptr;
    platform::ui::Label* m_amountLabel = nullptr;
    platform::ui::View* m_separator = nullptr;
};
