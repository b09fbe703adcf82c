#pragma once

#include "MZRTableViewCell.h"

#include "ui/TableViewCell.h"

// The app's table row: theme fonts, selection colour, indentation and a flush
// separator, with the accessory chosen by one number:
// 0 none, 1 the drawn disclosure arrow in the app's tint, 2 the checkmark; any
// other number shows nothing.
class MZRBaseTableViewCell : public platform::ui::TableViewCell, public MZRTableViewCell {
    Q_OBJECT

public:
    enum CellAccessory : uint { None = 0, DisclosureArrow = 1, Checkmark = 2 };

    explicit MZRBaseTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = QString());

    uint cellAccessory() const { return m_cellAccessory; }
    // Setting the kind already shown does nothing.
    void setCellAccessory(uint kind);
    virtual void setUpAccessoryWithType(uint kind);

    // Understands a list of title and detail: the title takes the first element,
    // the detail the last one when the list has more than one; anything else
    // leaves the cell as it is.
    void prepareWithObject(const QVariant& object) override;

private:
    void setup();

    uint m_cellAccessory = None;
};
