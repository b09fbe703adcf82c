#pragma once

#include "ui/CollectionReusableView.h"

namespace platform::ui {

// A cell of a collection view. Content goes into contentView; the background view
// lies behind it and the selected background view between the two while the cell
// is selected or highlighted.
class CollectionViewCell : public CollectionReusableView {
    Q_OBJECT

public:
    explicit CollectionViewCell(const QRectF& frame = QRectF());

    View* contentView() const { return m_contentView; }
    View* backgroundView() const { return m_backgroundView; }
    // The cell takes ownership; nullptr removes the current one.
    void setBackgroundView(View* view);
    View* selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(View* view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    // While a finger rests on the cell.
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void updateSelectedBackground();

    View* m_contentView = nullptr;
    View* m_backgroundView = nullptr;
    View* m_selectedBackgroundView = nullptr;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace platform::ui
