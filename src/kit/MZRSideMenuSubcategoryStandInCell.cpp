/*
 * Shows a row's text by checking the exact type stored in the variant: a category gives its name,
 * a string gives itself, and other types go to the base cell.
 */
#include "MZRSideMenuSubcategoryStandInCell.h"

#include "MZRShopCategory.h"

#include "ui/Label.h"

MZRSideMenuSubcategoryStandInCell::MZRSideMenuSubcategoryStandInCell()
    : MZRBaseTableViewCell(Style::Default, reuseIdentifier())
{
}

void MZRSideMenuSubcategoryStandInCell::prepareWithObject(const QVariant& object)
{
    if (object.metaType() == QMetaType::fromType<std::shared_ptr<MZRShopCategory>>()) {
        // A null category still counts as handled: the label keeps its text and the base cell is
        // not asked.
        if (const auto category = object.value<std::shared_ptr<MZRShopCategory>>())
            textLabel()->setText(category->name());
        return;
    }
    if (object.metaType() == QMetaType::fromType<QString>()) {
        textLabel()->setText(object.toString());
        return;
    }
    MZRBaseTableViewCell::prepareWithObject(object);
}
