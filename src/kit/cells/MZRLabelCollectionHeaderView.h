#pragma once

#include "ui/CollectionReusableView.h"

namespace platform::ui {
class Label;
}

// A plain title above a section of a list screen. Screens register it under
// defaultReuseIdentifier() for the header kind and set the label's text.
class MZRLabelCollectionHeaderView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    explicit MZRLabelCollectionHeaderView(const QRectF& frame = QRectF());

    static QString defaultReuseIdentifier();

    platform::ui::Label* titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
};
