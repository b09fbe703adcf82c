#pragma once

#include "ui/CollectionViewCell.h"

#include <QMarginsF>

namespace platform::ui {

class ImageView;
class Label;

// A row of a table view. The styles place the labels:
// - Default: the image, then the text label, vertically centred;
// - Value1: the text label on the left, the detail label right-aligned at the right;
// - Subtitle: the text label over a smaller detail label.
// At the right sits the accessory: the accessory view when there is one, else the
// drawn accessory type (disclosure chevron or checkmark, in the tint colour).
class TableViewCell : public CollectionViewCell {
    Q_OBJECT

public:
    enum class Style { Default, Value1, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = QString());

    Style style() const { return m_style; }
    Label* textLabel() const { return m_textLabel; }
    // nullptr in the default style, which has no detail text.
    Label* detailTextLabel() const { return m_detailTextLabel; }
    // Made on first use; shown while it has an image.
    ImageView* imageView();

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    View* accessoryView() const { return m_accessoryView; }
    // The cell takes ownership; nullptr goes back to the accessory type.
    void setAccessoryView(View* view);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    int indentationLevel() const { return m_indentationLevel; }
    void setIndentationLevel(int level);
    double indentationWidth() const { return m_indentationWidth; }
    void setIndentationWidth(double width);
    // The separator line under the row runs between these left and right insets.
    QMarginsF separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const QMarginsF& inset);
    // Room at the left and right edges for the labels and the accessory.
    QMarginsF layoutMargins() const { return m_layoutMargins; }
    void setLayoutMargins(const QMarginsF& margins);
    // Set by the table view from its separator style and colour.
    void setSeparatorColor(const Color& color);

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    View* shownAccessory() const;
    void updateSelectionLook();

    Style m_style;
    Label* m_textLabel = nullptr;
    Label* m_detailTextLabel = nullptr;
    ImageView* m_imageView = nullptr;
    AccessoryType m_accessoryType = AccessoryType::None;
    View* m_accessoryView = nullptr;
    View* m_accessoryTypeView = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    int m_indentationLevel = 0;
    double m_indentationWidth = 10;
    QMarginsF m_separatorInset = QMarginsF(15, 0, 0, 0);
    QMarginsF m_layoutMargins = QMarginsF(15, 0, 15, 0);
    Color m_separatorColor;
};

} // namespace platform::ui
