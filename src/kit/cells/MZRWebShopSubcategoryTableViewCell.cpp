/*
 * Fills a table row with a name and an optional count, then places both labels by hand.
 * prepareWithObject writes the texts and asks for layout, and layoutSubviews measures the title
 * first because the count's position starts from the title's right edge. Nothing is stored here
 * between calls; the texts live in the labels.
 */
#include "MZRWebShopSubcategoryTableViewCell.h"

#include "MZRFilterElement.h"
#include "MZRShopCategory.h"
#include "MZRUtils.h"

#include "ui/Label.h"

#include <algorithm>
#include <memory>

using platform::ui::Label;

MZRWebShopSubcategoryTableViewCell::MZRWebShopSubcategoryTableViewCell(Style, const QString& reuseIdentifier)
    : MZRBaseTableViewCell(Style::Value1, reuseIdentifier)
{
    setCellAccessory(DisclosureArrow);
    textLabel()->setNumberOfLines(0);
    textLabel()->setLineBreakMode(Label::LineBreakMode::WordWrap);
}

void MZRWebShopSubcategoryTableViewCell::prepareWithObject(const QVariant& object)
{
    if (object.canConvert<std::shared_ptr<MZRShopCategory>>()) {
        const auto category = object.value<std::shared_ptr<MZRShopCategory>>();
        // A null category leaves both texts and the layout alone.
        if (!category)
            return;
        textLabel()->setText(category->name());
        // A category has no count; a row reused from a filter value must not keep one.
        detailTextLabel()->setText(QString());
    } else if (object.canConvert<std::shared_ptr<MZRFilterElement>>()) {
        const auto element = object.value<std::shared_ptr<MZRFilterElement>>();
        if (!element)
            return;
        textLabel()->setText(element->name());
        const QVariant hits = element->hits();
        // A count of 12 shows as (12) and a known zero as (0); only a missing or null value shows
        // nothing.
        detailTextLabel()->setText(hits.isValid() && !hits.isNull() ? QStringLiteral("(%1)").arg(hits.toString())
                                                                    : QString());
    } else {
        return;
    }
    setNeedsLayout();
}

void MZRWebShopSubcategoryTableViewCell::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    const double inset = MZRUtils::isDeviceiPad() ? 20 : 10;
    const double contentWidth = contentView()->bounds().width();
    const double height = contentView()->bounds().height();

    // The name as wide as it needs within the row, not narrowed for the count.
    Label* title = textLabel();
    // The width measured stays at least 1, and the frame's width at least 0, when the row is
    // narrower than the inset.
    const QSizeF titleSize = title->sizeThatFits(QSizeF(std::max(1.0, contentWidth - inset), 0));
    const double titleWidth = std::min(titleSize.width(), std::max(0.0, contentWidth - inset));
    title->setFrame(QRectF(inset, (height - titleSize.height()) / 2, titleWidth, titleSize.height()));

    Label* detail = detailTextLabel();
    const QSizeF detailSize = detail->sizeThatFits(QSizeF());
    // With an inset of 10 and a title 100 wide, the count starts at 114; if it is 30 wide it ends
    // at 144 and shows in a row of 144 or more.
    const double detailX = title->frame().right() + 4;
    detail->setFrame(QRectF(detailX, (height - detailSize.height()) / 2, detailSize.width(), detailSize.height()));
    detail->setHidden(detail->frame().right() > contentWidth);
}
