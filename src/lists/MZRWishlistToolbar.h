#pragma once

#include "ui/View.h"

class MZRWishlistToolbarDelegate;

namespace platform::ui {
class Button;
}

// The bar above the wish list: the grid/list toggle (selected means list).
class MZRWishlistToolbar : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRWishlistToolbar(const QRectF& frame = QRectF());

    platform::ui::Button* layoutToggleButton() const { return m_layoutToggleButton; }
    // Not owned.
    MZRWishlistToolbarDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRWishlistToolbarDelegate* delegate) { m_delegate = delegate; }

    // Flips the toggle and tells the delegate the new mode.
    void layoutButtonPressed();
    // Shows the mode without telling anyone.
    void setLayoutMode(quint64 mode);

protected:
    void layoutSubviews() override;

private:
    platform::ui::Button* m_layoutToggleButton = nullptr;
    platform::ui::View* m_bottomLine = nullptr;
    MZRWishlistToolbarDelegate* m_delegate = nullptr;
};
