#pragma once

#include "ui/View.h"

namespace platform::ui {
class Label;
}

// The header above one medium's tracks: "name" at the left, "length" at the right, a
// hairline above (hidden over the first medium) and one below.
class MZRAudioSamplesSectionHeaderView : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRAudioSamplesSectionHeaderView(const QRectF& frame = QRectF());

    platform::ui::Label* nameLabel() const { return m_nameLabel; }
    platform::ui::Label* lengthLabel() const { return m_lengthLabel; }
    platform::ui::View* topSeparatorView() const { return m_topSeparatorView; }
    platform::ui::View* bottomSeparatorView() const { return m_bottomSeparatorView; }

    bool isTopSeparatorHidden() const { return m_topSeparatorHidden; }
    void setTopSeparatorHidden(bool hidden);

    void layoutSubviews() override;

private:
    platform::ui::Label* m_nameLabel = nullptr;
    platform::ui::Label* m_lengthLabel = nullptr;
    platform::ui::View* m_topSeparatorView = nullptr;
    platform::ui::View* m_bottomSeparatorView = nullptr;
    bool m_topSeparatorHidden = false;
};
