#pragma once

#include "MZRBaseTableViewCell.h"

// Stands in for the shop's subcategory row in the side-menu table until that row moves
// to the kit; it is registered under that row's identifier, so the swap is one line.
// It shows a category's name (or a text) and nothing else.
class MZRSideMenuSubcategoryStandInCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    // The identifier of the shop's subcategory row, which this cell stands in for.
    static QString reuseIdentifier() { return QStringLiteral("MZRWebShopSubcategoryTableViewCell"); }

    MZRSideMenuSubcategoryStandInCell();

    // A std::shared_ptr<MZRShopCategory> or a text; anything else as the base cell takes it.
    void prepareWithObject(const QVariant& object) override;
};
