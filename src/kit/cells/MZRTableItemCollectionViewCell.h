#pragma once

#include "MZRCollectionViewCell.h"
#include "MZRSeparatorCollectionViewCell.h"

#include <QMarginsF>

class MZRTableCellDummy;

namespace platform::ui {
class Label;
}

// A collection item that looks like a grouped table row with a disclosure arrow: it
// hosts a table row that fills it. Highlighting shows; selection never does.
class MZRTableItemCollectionViewCell : public MZRSeparatorCollectionViewCell, public MZRCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRTableItemCollectionViewCell(const QRectF& frame = QRectF());

    MZRTableCellDummy* contentCell() const { return m_contentCell; }
    platform::ui::Label* textLabel() const;
    QMarginsF insets() const;
    void setInsets(const QMarginsF& insets);
    // Shows the title of an inspiration entry, the name of a category or a string;
    // anything else leaves the text as it is.
    void prepareWithObject(const QVariant& object) override;

protected:
    void layoutSubviews() override;

private:
    void addTableViewCell();

    MZRTableCellDummy* m_contentCell = nullptr;
};
