/*
 * Declares a collection cell that creates its spinner in the constructor and hands it out through
 * an accessor, while placement waits for layoutSubviews().
 */
#pragma once

#include "ui/CollectionViewCell.h"

namespace platform::ui {
class ActivityIndicatorView;
}

// Stands in for a module's items while its content is still missing.
class MZRInspirationModuleActivityIndicatorCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    static inline const QString kReuseIdentifier = QStringLiteral("MZRInspirationModuleActivityIndicatorCell");

    explicit MZRInspirationModuleActivityIndicatorCell(const QRectF& frame = QRectF());
    platform::ui::ActivityIndicatorView* activityIndicator() const { return m_activityIndicator; }

protected:
    void layoutSubviews() override;

private:
    // Set in the constructor and not reassigned by the cell; the content view has it as a subview.
    platform::ui::ActivityIndicatorView* m_activityIndicator = nullptr;
};
