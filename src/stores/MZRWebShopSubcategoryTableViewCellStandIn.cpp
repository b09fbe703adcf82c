/*
 * Builds a row that is always Value1, whatever style the caller asks for, with unlimited title
 * lines.
 */
#include "MZRWebShopSubcategoryTableViewCellStandIn.h"

#include "ui/Label.h"

MZRWebShopSubcategoryTableViewCellStandIn::MZRWebShopSubcategoryTableViewCellStandIn(Style, const QString& reuseIdentifier)
    : MZRBaseTableViewCell(Style::Value1, reuseIdentifier)
{
    setCellAccessory(DisclosureArrow);
    textLabel()->setNumberOfLines(0);
}
