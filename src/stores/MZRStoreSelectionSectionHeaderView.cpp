/*
 * Builds and lays out the header above a section of the store picker. The constructor fills both
 * labels with default localized texts, which the owner may replace through the accessors;
 * layoutSubviews then measures whatever texts are set.
 */
#include "MZRStoreSelectionSectionHeaderView.h"

#include "GVKTheming.h"
#include "MZRViewElements.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Color.h"
#include "ui/Label.h"

MZRStoreSelectionSectionHeaderView::MZRStoreSelectionSectionHeaderView()
{
    const auto makeLabel = [this](const char* key) {
        auto* label = new platform::ui::Label;
        setFontClass(*label, QStringLiteral("FFiRef"));
        label->setBackgroundColor(platform::ui::Color::clearColor());
        label->setText(platform::localizedString(QString::fromLatin1(key)));
        addSubview(label);
        return label;
    };
    m_storeInfoHeaderLabel = makeLabel("store_selector_store");
    m_amountLabel = makeLabel("store_selector_stock");
    m_separator = MZRViewElements::separatorViewWithWidth(bounds().width());
    addSubview(m_separator);
    setBackgroundColor(platform::ui::Color::whiteColor());
}

void MZRStoreSelectionSectionHeaderView::layoutSubviews()
{
    platform::ui::TableViewHeaderFooterView::layoutSubviews();
    const QRectF content = bounds();
    // Width kept for the right-hand title: in a header 320 wide on a phone it starts at 320 - 60 =
    // 260.
    const double column = platform::Device::idiom() == platform::Device::Idiom::Pad ? 70 : 60;
    const QSizeF title = m_storeInfoHeaderLabel->sizeThatFits(QSizeF(content.width(), content.height()));
    const double titleY = (content.height() - title.height()) / 2;
    m_storeInfoHeaderLabel->setFrame(QRectF(15, titleY, title.width(), title.height()));
    const QSizeF amount = m_amountLabel->sizeThatFits(QSizeF(column, content.height()));
    // Uses the left title's top edge so that both texts start at the same height.
    m_amountLabel->setFrame(QRectF(content.width() - column, titleY, amount.width(), amount.height()));
    // A separator without a height yet gets one unit, as it would otherwise stay invisible.
    const double line = m_separator->frame().height() > 0 ? m_separator->frame().height() : 1.0;
    m_separator->setFrame(QRectF(0, content.height() - line, content.width(), line));
}
