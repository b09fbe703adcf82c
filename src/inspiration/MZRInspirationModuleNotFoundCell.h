#pragma once

#include "ui/CollectionViewCell.h"

namespace platform::ui {
class Label;
}

// Shown for a favourite whose content could not be loaded.
class MZRInspirationModuleNotFoundCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    static inline const QString kReuseIdentifier = QStringLiteral("MZRInspirationModuleNotFoundCell");

    explicit MZRInspirationModuleNotFoundCell(const QRectF& frame = QRectF());
    platform::ui::Label* titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
};
