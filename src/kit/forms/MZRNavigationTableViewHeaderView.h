#pragma once

#include "ui/View.h"

namespace platform::ui {
class Label;
}

// The section header of navigation-item tables: the section's title at the bottom,
// above the first row.
class MZRNavigationTableViewHeaderView : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRNavigationTableViewHeaderView(const QRectF& frame = QRectF());

    static MZRNavigationTableViewHeaderView* headerView();

    platform::ui::Label* textLabel() const { return m_textLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_textLabel = nullptr;
};
