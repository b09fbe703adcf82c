/*
 * Wraps the store detail view in a table cell and passes it the store of the row. The view fills
 * the content view, which clips it, and the cell can't be highlighted by selection.
 */
#include "MZRStoreInfoTableViewCell.h"

#include "MZRStoreInfo.h"
#include "MZRStoreInfoView.h"

#include "ui/Color.h"

MZRStoreInfoTableViewCell::MZRStoreInfoTableViewCell(Style style, const QString& reuseIdentifier)
    : MZRBaseTableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    contentView()->setClipsToBounds(true);
    m_infoView = MZRStoreInfoView::storeInfoView();
    contentView()->addSubview(m_infoView);
    m_infoView->setFrame(bounds());
    setBackgroundColor(platform::ui::Color::clearColor());
}

void MZRStoreInfoTableViewCell::prepareWithObject(const QVariant& object)
{
    if (object.canConvert<std::shared_ptr<MZRStoreInfo>>())
        m_infoView->setStoreInfo(object.value<std::shared_ptr<MZRStoreInfo>>());
}

void MZRStoreInfoTableViewCell::prepareForReuse()
{
    MZRBaseTableViewCell::prepareForReuse();
    // prepareWithObject ignores objects that are no store, so without this a reused cell could go
    // on showing the store of its former row.
    m_infoView->setStoreInfo(nullptr);
}

void MZRStoreInfoTableViewCell::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    // Taken after the base class has laid out the content view, whose bounds are then current.
    m_infoView->setFrame(contentView()->bounds());
}
