#pragma once

#include "MZRBaseTableViewCell.h"

// Stands in for the shop's subcategory row until the stores can reach it: a title that
// wraps, with the drawn disclosure arrow. Only what the store locator's menu uses.
class MZRWebShopSubcategoryTableViewCellStandIn : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    explicit MZRWebShopSubcategoryTableViewCellStandIn(Style style = Style::Value1,
                                                       const QString& reuseIdentifier = QString());
};
