#pragma once

#include "MZRCollectionViewCell.h"

#include "ui/CollectionViewCell.h"

#include <QMarginsF>

class MZRTableCellDummy;

namespace platform::ui {
class Label;
}

// A collection item that looks like a grouped table row with a disclosure arrow: it
// hosts a table row that fills it. Highlighting shows; selection never does.
class MZRTableItemCollectionViewCell : public platform::ui::CollectionViewCell, public MZRCollectionViewCell {
    Q_OBJECT

public:
    // Which separators the item draws: 1 top, 2 bottom.
    enum Outline : uint { OutlineNone = 0, OutlineTop = 1, OutlineBottom = 2 };

    explicit MZRTableItemCollectionViewCell(const QRectF& frame = QRectF());

    MZRTableCellDummy* contentCell() const { return m_contentCell; }
    platform::ui::Label* textLabel() const;
    QMarginsF insets() const;
    void setInsets(const QMarginsF& insets);
    uint outlineOption() const { return m_outlineOption; }
    void setOutlineOption(uint option) { m_outlineOption = option; }
    // Behind the content while a finger rests on the item.
    platform::ui::View* highlightView() const { return m_highlightView; }

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    // Shows the title of an inspiration entry, the name of a category or a string;
    // anything else leaves the text as it is.
    void prepareWithObject(const QVariant& object) override;

protected:
    void layoutSubviews() override;

private:
    void addTableViewCell();

    platform::ui::View* m_highlightView = nullptr;
    MZRTableCellDummy* m_contentCell = nullptr;
    uint m_outlineOption = OutlineNone;
};
