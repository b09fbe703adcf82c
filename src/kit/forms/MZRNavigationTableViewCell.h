#pragma once

#include "MZRBaseTableViewCell.h"
#include "MZRNavigationTableCellItem.h"

#include <memory>

class MZRNavigationTableViewCellFactory;

// The row of a navigation-item table. Types 0 (a row that leads on, with the arrow)
// and 4 (an action, centred title) are this class; the other types have subclasses,
// which this class makes by row type. Rows never stay drawn as selected.
class MZRNavigationTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    using Item = std::shared_ptr<MZRNavigationTableCellItem>;

    explicit MZRNavigationTableViewCell(const QString& reuseIdentifier = QString());

    // The cell class name of the type followed by the type's digits; empty above 9.
    static QString resuseIdentifierForType(quint64 type);
    // A new cell of the type's class carrying that identifier; nullptr above 9.
    static MZRNavigationTableViewCell* navigationTableViewCellWithType(quint64 type);
    // What the navigation-item data source makes its cells with.
    static const MZRNavigationTableViewCellFactory& cellFactory();

    const Item& navigationTableCellItem() const { return m_navigationTableCellItem; }

    // An item goes to prepareCellWithNavigationTableItem, anything else to the base.
    void prepareWithObject(const QVariant& object) override;
    // Subclasses call this first, then show their own parts of the item.
    virtual void prepareCellWithNavigationTableItem(const Item& item);

    // The platform always hears false.
    void setSelected(bool selected) override;
    // A pooled cell lets go of its item first, so resetting the cell never writes into it.
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;
    // Where titles start, as the inherited layout puts the text label.
    double titleX() const;
    // Right edge of the room for content, left of the accessory.
    double contentRight() const;

private:
    Item m_navigationTableCellItem;
};
