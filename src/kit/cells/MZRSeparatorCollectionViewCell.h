#pragma once

#include "MZRHighlightCollectionViewCell.h"

#include "ui/Color.h"

// A cell with a hairline along each edge, each shown by a bit of its outline mask.
// The hairlines lie inside the cell over its outermost line of content, so two
// neighbours that both draw their shared edge show two lines side by side.
class MZRSeparatorCollectionViewCell : public MZRHighlightCollectionViewCell {
    Q_OBJECT

public:
    // The outline option mask; 0 shows no separator, 3 top and bottom.
    enum OutlineOption : uint { OutlineNone = 0, OutlineTop = 1, OutlineBottom = 2, OutlineLeft = 4, OutlineRight = 8 };

    explicit MZRSeparatorCollectionViewCell(const QRectF& frame = QRectF());

    uint outlineOption() const { return m_outlineOption; }
    // A new mask shows and hides the separators at once.
    void setOutlineOption(uint option);

    // Given to separators when they are made: a new colour reaches only later ones.
    platform::ui::Color outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const platform::ui::Color& color) { m_outlineColor = color; }

    // Each is made on first use and put into the cell above its content view.
    platform::ui::View* topSeparator();
    platform::ui::View* bottomSeparator();
    platform::ui::View* leftSeparator();
    platform::ui::View* rightSeparator();
    // Replaces the stored view only: the new view is not added to the cell.
    void setTopSeparator(platform::ui::View* view) { m_topSeparator = view; }
    void setBottomSeparator(platform::ui::View* view) { m_bottomSeparator = view; }
    void setLeftSeparator(platform::ui::View* view) { m_leftSeparator = view; }
    void setRightSeparator(platform::ui::View* view) { m_rightSeparator = view; }

    // Shows exactly the separators of the mask.
    void updateSeparatorOptions();
    // A horizontal hairline of the cell's width in the outline colour.
    platform::ui::View* createDefaultSeparator();

protected:
    void layoutSubviews() override;

private:
    platform::ui::View* separatorMadeIfNeeded(platform::ui::View*& stored);

    uint m_outlineOption = OutlineNone;
    platform::ui::Color m_outlineColor;
    platform::ui::View* m_topSeparator = nullptr;
    platform::ui::View* m_bottomSeparator = nullptr;
    platform::ui::View* m_leftSeparator = nullptr;
    platform::ui::View* m_rightSeparator = nullptr;
};
