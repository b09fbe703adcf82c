/*
 * Shows one filter as a table row, with its name at the left and its current value at the right.
 * Preparing the cell unpacks the filter from a variant, fills both labels and keeps the filter's
 * parameter name as scope identifier, by which the side menu finds the filter whose picker to
 * open. Layout then divides the row's width by how much the value needs.
 */
#include "MZRWebShopSideMenuFilterCell.h"

#include "GVKTheming.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"

using platform::ui::Label;

MZRWebShopSideMenuFilterCell::MZRWebShopSideMenuFilterCell(const QString& reuseIdentifier)
    : MZRBaseTableViewCell(Style::Default, reuseIdentifier)
{
    m_filterNameLabel = new Label;
    setFontClass(*m_filterNameLabel, QStringLiteral("FLi"));
    m_filterNameLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    contentView()->addSubview(m_filterNameLabel);
    m_filterValueLabel = new Label;
    setFontClass(*m_filterValueLabel, QStringLiteral("FLa"));
    m_filterValueLabel->setTextAlignment(Label::TextAlignment::Right);
    m_filterValueLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    contentView()->addSubview(m_filterValueLabel);
}

QString MZRWebShopSideMenuFilterCell::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRWebShopSideMenuFilterCell>();
}

void MZRWebShopSideMenuFilterCell::prepareWithObject(const QVariant& object)
{
    // The variant must hold exactly this shared pointer type. For another type, or a null pointer,
    // the labels and the scope identifier stay as they were.
    if (object.metaType() != QMetaType::fromType<std::shared_ptr<MZRFilter>>())
        return;
    const auto filter = object.value<std::shared_ptr<MZRFilter>>();
    if (!filter)
        return;
    setAttributetTitleWithFilter(*filter);
    m_scopeIdentifier = filter->parameterName();
}

void MZRWebShopSideMenuFilterCell::setAttributetTitleWithFilter(const MZRFilter& filter)
{
    QString value;
    // With several active elements only the first one's name is shown. With none, the category
    // filter takes a different "any" text from the other filters.
    const auto active = filter.activeElements();
    if (!active.empty())
        value = active.front()->name();
    else if (filter.parameterName() == MZRCategoryFilterParameterName)
        value = platform::localizedString(QStringLiteral("search_option_ANY"));
    else
        value = platform::localizedString(QStringLiteral("filter_options_any"));
    m_filterNameLabel->setText(filter.name());
    m_filterValueLabel->setText(QStringLiteral("%1 ▾").arg(value));
    setNeedsLayout();
}

// Passes false whatever is asked, so a tapped row does not stay marked as selected.
void MZRWebShopSideMenuFilterCell::setSelected(bool /*selected*/) { MZRBaseTableViewCell::setSelected(false); }

void MZRWebShopSideMenuFilterCell::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    const QSizeF size = contentView()->bounds().size();
    const double available = std::max(0.0, size.width() - kSideMargin - kRightMargin - kGap);
    // The value wins room over the name, up to 60 % of the row.
    const double valueWidth =
        std::min(m_filterValueLabel->sizeThatFits(QSizeF(available, size.height())).width(), available * 0.6);
    // With 200 available, a value wanting 150 is cut to 120 and the name gets 80; a value wanting
    // 50 keeps 50 and the name gets 150.
    const double nameWidth = available - valueWidth;
    m_filterNameLabel->setFrame(QRectF(kSideMargin, 0, nameWidth, size.height()));
    m_filterValueLabel->setFrame(QRectF(size.width() - kRightMargin - valueWidth, 0, valueWidth, size.height()));
}
