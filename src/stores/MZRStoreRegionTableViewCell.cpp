/*
 * Converts a region into the two texts the base cell lays out, name and count.
 */
#include "MZRStoreRegionTableViewCell.h"

#include "MZRStoreRegionInfo.h"

#include "ui/Label.h"

MZRStoreRegionTableViewCell::MZRStoreRegionTableViewCell(Style, const QString& reuseIdentifier)
    : MZRSimpleOptionsTableViewCell(Style::Value1, reuseIdentifier)
{
    setCellAccessory(DisclosureArrow);
}

void MZRStoreRegionTableViewCell::prepareWithObject(const QVariant& object)
{
    const auto region = object.value<std::shared_ptr<MZRStoreRegionInfo>>();
    // A variant holding another type also gives a null pointer here, so both cases take the base
    // path.
    if (!region) {
        MZRSimpleOptionsTableViewCell::prepareWithObject(object);
        return;
    }
    // Twelve stores become "12" here and "(12)" in the row.
    const QString count = QString::number(region->numberOfStores().toLongLong());
    MZRSimpleOptionsTableViewCell::prepareWithObject(QVariantList{region->name(), QStringLiteral("(%1)").arg(count)});
}

void MZRStoreRegionTableViewCell::prepareForReuse()
{
    MZRSimpleOptionsTableViewCell::prepareForReuse();
    textLabel()->setText(QString());
}
