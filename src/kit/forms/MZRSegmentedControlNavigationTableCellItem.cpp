/*
 * Makes the item in two steps, default construction and then the shared setup, and returns the
 * subclass so its segments can be set directly.
 */
#include "MZRSegmentedControlNavigationTableCellItem.h"

std::shared_ptr<MZRSegmentedControlNavigationTableCellItem>
MZRSegmentedControlNavigationTableCellItem::navigationitemWithTitle(const QString& title, quint64 type,
                                                                    const platform::ui::IndexPath& indexPath)
{
    auto item = std::make_shared<MZRSegmentedControlNavigationTableCellItem>();
    item->setUpWithTitle(title, type, indexPath);
    return item;
}
