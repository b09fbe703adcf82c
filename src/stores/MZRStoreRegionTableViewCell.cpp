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
    if (object.canConvert<std::shared_ptr<MZRStoreRegionInfo>>()) {
        if (const auto region = object.value<std::shared_ptr<MZRStoreRegionInfo>>()) {
            const QString count = QStringLiteral("(%1)").arg(region->numberOfStores().toLongLong());
            MZRSimpleOptionsTableViewCell::prepareWithObject(QVariantList{region->name(), count});
            return;
        }
    }
    MZRSimpleOptionsTableViewCell::prepareWithObject(object);
}

void MZRStoreRegionTableViewCell::prepareForReuse()
{
    MZRSimpleOptionsTableViewCell::prepareForReuse();
    textLabel()->setText(QString());
}
