#pragma once

#include "ui/CollectionViewCell.h"

namespace platform::ui {
class Button;
class Label;
}

// Shown for a favourite whose content could not be loaded: gone, or failed for now with
// a retry.
class MZRInspirationModuleNotFoundCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    static inline const QString kReuseIdentifier = QStringLiteral("MZRInspirationModuleNotFoundCell");

    explicit MZRInspirationModuleNotFoundCell(const QRectF& frame = QRectF());
    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Button* retryButton() const { return m_retryButton; }
    bool showsRetry() const;
    void setShowsRetry(bool shows);

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Button* m_retryButton = nullptr;
};
