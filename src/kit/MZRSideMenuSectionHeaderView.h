#pragma once

#include "ui/View.h"

#include <functional>

namespace platform::ui {
class Label;
}

// The section header of the tablet's side-menu tables, which the simple option list
// also shows as its title row: a separator line above and a text label. The web shop
// installs a factory for its own header; until then the kit makes this one.
class MZRSideMenuSectionHeaderView : public platform::ui::View {
    Q_OBJECT

public:
    using Factory = std::function<MZRSideMenuSectionHeaderView*(const QRectF& frame)>;

    explicit MZRSideMenuSectionHeaderView(const QRectF& frame = QRectF());

    // A header from the installed factory, else one of this class.
    static MZRSideMenuSectionHeaderView* make(const QRectF& frame);
    // An empty factory brings back the kit's own header; returns the one replaced.
    static Factory setFactory(Factory factory);

    platform::ui::View* topSeparator() const { return m_topSeparator; }
    platform::ui::Label* textLabel() const { return m_textLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::View* m_topSeparator = nullptr;
    platform::ui::Label* m_textLabel = nullptr;
};
