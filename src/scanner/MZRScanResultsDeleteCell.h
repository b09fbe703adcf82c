#pragma once

#include "ui/CollectionViewCell.h"

namespace platform::ui {
class Button;
}

// The last cell of the scan results: the button that asks to delete every entry.
class MZRScanResultsDeleteCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    MZRScanResultsDeleteCell();

    platform::ui::Button* deleteButton() const { return m_deleteButton; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Button* m_deleteButton = nullptr;
};
