/*
 * Shows one model object in a collection view by hosting a complete table row and passing work on
 * to it. The constructor builds the row first, because the text, inset and layout methods all go
 * straight through m_contentCell. Data then arrives through prepareWithObject, which sets the
 * row's label, and layoutSubviews keeps the row as large as the item.
 */
#include "MZRTableItemCollectionViewCell.h"

#include "MZRTableCellDummy.h"

#include "GVKTheming.h"
#include "MZRInspirationModuleSubElement.h"
#include "MZRShopCategory.h"

#include "ui/Label.h"

#include <memory>

MZRTableItemCollectionViewCell::MZRTableItemCollectionViewCell(const QRectF& frame)
    : MZRSeparatorCollectionViewCell(frame)
{
    addTableViewCell();
}

void MZRTableItemCollectionViewCell::addTableViewCell()
{
    highlightedView()->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf4")));

    m_contentCell = new MZRTableCellDummy(MZRTableCellDummy::Style::Default, reuseIdentifier());
    m_contentCell->setCellAccessory(MZRTableCellDummy::DisclosureArrow);
    // The row's own background would cover the highlight.
    m_contentCell->setBackgroundColor(platform::ui::Color::clearColor());
    // Only a starting size; layoutSubviews sets the frame to the bounds again on each pass.
    m_contentCell->setFrame(bounds());
    m_contentCell->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    addSubview(m_contentCell);
}

platform::ui::Label* MZRTableItemCollectionViewCell::textLabel() const
{
    return m_contentCell->textLabel();
}

QMarginsF MZRTableItemCollectionViewCell::insets() const
{
    return m_contentCell->insets();
}

void MZRTableItemCollectionViewCell::setInsets(const QMarginsF& insets)
{
    m_contentCell->setInsets(insets);
}

void MZRTableItemCollectionViewCell::prepareWithObject(const QVariant& object)
{
    if (object.canConvert<std::shared_ptr<MZRInspirationModuleSubElement>>()) {
        // A null element still takes this branch, so the old text stays.
        if (const auto element = object.value<std::shared_ptr<MZRInspirationModuleSubElement>>())
            textLabel()->setText(element->title());
    } else if (object.canConvert<std::shared_ptr<MZRShopCategory>>()) {
        if (const auto category = object.value<std::shared_ptr<MZRShopCategory>>())
            textLabel()->setText(category->name());
    } else if (object.typeId() == QMetaType::QString) {
        // The type must be exactly a string: asking whether it converts to one would also accept
        // numbers.
        textLabel()->setText(object.toString());
    }
    // The row sizes its title to the text.
    m_contentCell->setNeedsLayout();
}

void MZRTableItemCollectionViewCell::layoutSubviews()
{
    MZRSeparatorCollectionViewCell::layoutSubviews();
    m_contentCell->setFrame(bounds());
}
