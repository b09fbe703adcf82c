/*
 * Fills three one-line labels, the price, the struck original price and the saving, and stacks
 * them from the top. setupWithArticle first puts back the recorded alignment and leading space,
 * then writes the texts and the two spacing constraints, and may last apply the download layout.
 * sizeThatFits and layoutSubviews both read the label texts and the constraints, so an empty label
 * takes neither height nor gap. Both have to add up the same lines and gaps, or the last label
 * would leave the view.
 */
#include "MZRArticleDetailPriceComponentView.h"

#include "GVKTheming.h"
#include "MZRAttributedTextLabel.h"
#include "MZRShopArticle.h"
#include "MZRStringAddition.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::ui::AttributedString;
using platform::ui::Label;
using platform::ui::LayoutConstraint;

namespace {

// An empty text counts as no line at all, and a fraction is rounded up so that the line is not
// cut: 15.2 becomes 16.
double lineHeight(const Label& label)
{
    return label.text().isEmpty() ? 0.0 : std::ceil(label.sizeThatFits(QSizeF(0, 0)).height());
}

// Attributed labels draw from their left edge: the frame carries the alignment.
QRectF alignedFrame(const Label& label, double x, double width, double y)
{
    const QSizeF size = label.sizeThatFits(QSizeF(0, 0));
    // A text longer than the line is capped at the given width; it then starts at x whatever the
    // alignment.
    const double textWidth = std::min(width, std::ceil(size.width()));
    double left = x;
    switch (label.textAlignment()) {
    case Label::TextAlignment::Center:
        // With x 0, a width of 300 and a text 120 wide the frame starts at 90.
        left = x + (width - textWidth) / 2;
        break;
    case Label::TextAlignment::Right:
        // The same numbers give 180 here.
        left = x + width - textWidth;
        break;
    default:
        break;
    }
    return QRectF(left, y, textWidth, lineHeight(label));
}

} // namespace

MZRArticleDetailPriceComponentView::MZRArticleDetailPriceComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
    , m_priceLabel(new MZRAttributedTextLabel)
    , m_originalPriceLabel(new MZRAttributedTextLabel)
    , m_savingsLabel(new Label)
    , m_spacingConstraint(new LayoutConstraint(QStringLiteral("spacingConstraint"), kOriginalSpacing, this))
    , m_bottomSpacingConstraint(new LayoutConstraint(QStringLiteral("bottomSpacingConstraint"), kOriginalBottomSpacing, this))
    , m_leftConstraint(new LayoutConstraint(QStringLiteral("leftConstraint"), 0, this))
    , m_coverImageWidthConstraint(new LayoutConstraint(QStringLiteral("coverImageWidthConstraint"), 0, this))
{
    setAccessibilityIdentifier(QStringLiteral("priceComponentView"));
    setFontClass(*m_priceLabel, QStringLiteral("FLvPr"));
    setFontClass(*m_originalPriceLabel, QStringLiteral("FLvSpAlt"));
    setFontClass(*m_savingsLabel, QStringLiteral("FB5"));
    // The casts give the list one element type, without which the loop over mixed pointer types
    // would not compile.
    for (Label* label : {static_cast<Label*>(m_priceLabel), static_cast<Label*>(m_originalPriceLabel), m_savingsLabel}) {
        label->setNumberOfLines(1);
        addSubview(label);
    }
    // Kept because an article without a discount sets both constraints to 0, and the next one with
    // a discount needs the laid-out lengths again.
    m_originalSpacing = m_spacingConstraint->constant();
    m_originalBottomSpacing = m_bottomSpacingConstraint->constant();
}

std::optional<AttributedString> MZRArticleDetailPriceComponentView::formattedOriginalPriceOfArticle(
    const MZRShopArticle& article, const QString& prefix)
{
    // The test is for null, not for empty: an empty strike price that is not null still yields a
    // text with the prefix.
    if (article.streichpreis().isNull())
        return std::nullopt;
    AttributedString text;
    // A null prefix leaves out the space as well. The strike style 0 is set explicitly, so that
    // the prefix stays apart from the struck price after it.
    if (!prefix.isNull())
        text.append(prefix + QLatin1Char(' '), {{platform::ui::kStrikethroughStyleAttributeName, 0}});
    text.append(mzr_strikeThroughAttributedString(article.streichpreis()));
    if (!article.streichpreisBegruendung().isEmpty())
        text.append(QStringLiteral(" *"), {{platform::ui::kBaselineOffsetAttributeName, kAsteriskBaselineOffset}});
    return text;
}

std::optional<qint64> MZRArticleDetailPriceComponentView::savingsPercent(const MZRShopArticle& article)
{
    // Without a strike price above 0 there is nothing to divide by, and one not above the
    // price saves nothing.
    const auto current = article.currentPriceCents();
    const auto original = article.originalPriceCents();
    // Past this check the current price is at least 0 and the original is above it, so the
    // original is at least 1 cent and the divisions below have no zero divisor.
    if (!current || !original || *current < 0 || *original <= *current)
        return std::nullopt;
    // 100 x (1 - current / original), truncated toward zero; in whole cents, so that
    // 8.00 instead of 10.00 saves 20 % and not the 19 % a binary fraction would give.
    const qint64 difference = *original - *current;
    // With 1000 and 800 cents the difference is 200, and 100 * 200 / 1000 gives 20. With 1000 and
    // 999 it is 100 / 1000, so the result is 0 and not nullopt.
    if (difference <= std::numeric_limits<qint64>::max() / 100)
        return 100 * difference / *original;
    // Amounts no price has, whose hundredfold does not fit: the fraction is near enough.
    return qint64(100.0L * difference / *original);
}

void MZRArticleDetailPriceComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    // The recording has to come before the restoring, which would otherwise write the members'
    // initial values on the first call.
    recordLayout();
    restoreLayout();
    // Without an article the last texts stay; the layout is asked for because restoreLayout may
    // have moved the labels.
    if (!article) {
        contentChanged();
        return;
    }
    const auto price = article->formattedCurrentPrice();
    if (price)
        m_priceLabel->setAttributedText(*price);
    else
        m_priceLabel->setText(QString());

    // hasDiscount alone decides about the spacing. The strike-price text and the saving can still
    // be missing one by one; they become empty texts, which the layout skips, while the bottom
    // spacing stays.
    if (article->hasDiscount()) {
        const auto original = formattedOriginalPriceOfArticle(
            *article, platform::localizedString(QStringLiteral("webshop_detail_original_price")));
        m_originalPriceLabel->setAttributedText(original.value_or(AttributedString()));
        const auto saving = savingsPercent(*article);
        // The two-argument arg fills both places in one pass, so a "%2" inside the translated
        // prefix would not be replaced. The last % stands for itself: a saving of 20 ends the text
        // with "20%".
        m_savingsLabel->setText(saving ? QStringLiteral("%1 %2%").arg(
                                             platform::localizedString(QStringLiteral("webshop_detail_savings_prefix")),
                                             QString::number(*saving))
                                       : QString());
        m_spacingConstraint->setConstant(m_originalSpacing);
        m_bottomSpacingConstraint->setConstant(m_originalBottomSpacing);
    } else {
        m_originalPriceLabel->setText(QString());
        m_savingsLabel->setText(QString());
        // With both texts empty and no bottom spacing, sizeThatFits returns the height of the
        // price line alone.
        m_spacingConstraint->setConstant(0);
        m_bottomSpacingConstraint->setConstant(0);
    }

    // Has to follow restoreLayout, which would undo the shift.
    if (!MZRUtils::isDeviceiPad() && article->shopType() == MZRShopTypeAudioBookDownloads)
        applyAudioBookDownloadLayout();
    contentChanged();
}

void MZRArticleDetailPriceComponentView::recordLayout()
{
    // A later call could read the values applyAudioBookDownloadLayout has set and would make them
    // the originals.
    if (m_layoutRecorded)
        return;
    m_layoutRecorded = true;
    m_originalLeft = m_leftConstraint->constant();
    m_originalAlignment = m_priceLabel->textAlignment();
}

void MZRArticleDetailPriceComponentView::restoreLayout()
{
    m_leftConstraint->setConstant(m_originalLeft);
    // The alignment recorded from the price label is given to all three labels.
    for (Label* label : {static_cast<Label*>(m_priceLabel), static_cast<Label*>(m_originalPriceLabel), m_savingsLabel})
        label->setTextAlignment(m_originalAlignment);
}

void MZRArticleDetailPriceComponentView::applyAudioBookDownloadLayout()
{
    // The labels stand left, moved over the width of the cover beside them.
    for (Label* label : {static_cast<Label*>(m_priceLabel), static_cast<Label*>(m_originalPriceLabel), m_savingsLabel})
        label->setTextAlignment(Label::TextAlignment::Left);
    // For a cover 80 wide the leading space becomes -80, so the sum in layoutSubviews comes to 0.
    m_leftConstraint->setConstant(-m_coverImageWidthConstraint->constant());
}

void MZRArticleDetailPriceComponentView::contentChanged()
{
    setNeedsLayout();
    // New texts can change the height this view asks for, which the view around it has to grant.
    if (View* column = superview())
        column->setNeedsLayout();
}

QSizeF MZRArticleDetailPriceComponentView::sizeThatFits(const QSizeF& size) const
{
    // Lines of 24, 16 and 14 with the laid-out spacings give 24 + 4 + 16 + 2 + 14 + 4 = 64.
    double height = lineHeight(*m_priceLabel);
    if (!m_originalPriceLabel->text().isEmpty())
        height += m_spacingConstraint->value() + lineHeight(*m_originalPriceLabel);
    if (!m_savingsLabel->text().isEmpty())
        height += kSavingsSpacing + lineHeight(*m_savingsLabel);
    height += m_bottomSpacingConstraint->value();
    // A proposed width of 0 or less means no limit was given, and the present width is reported.
    return QSizeF(size.width() > 0 ? size.width() : bounds().width(), height);
}

void MZRArticleDetailPriceComponentView::layoutSubviews()
{
    // The labels start beside the cover, if one stands there, plus their leading space.
    const double x = m_coverImageWidthConstraint->value() + m_leftConstraint->value();
    // Keeps the width from going negative when the cover and the leading space take more than the
    // view has.
    const double width = std::max(0.0, bounds().width() - x);
    double y = 0;
    m_priceLabel->setFrame(alignedFrame(*m_priceLabel, x, width, y));
    y += lineHeight(*m_priceLabel);
    if (!m_originalPriceLabel->text().isEmpty())
        y += m_spacingConstraint->value();
    // An empty label still gets a frame, of height 0, so y stays and the saving moves up under the
    // price.
    m_originalPriceLabel->setFrame(alignedFrame(*m_originalPriceLabel, x, width, y));
    y += lineHeight(*m_originalPriceLabel);
    if (!m_savingsLabel->text().isEmpty())
        y += kSavingsSpacing;
    m_savingsLabel->setFrame(alignedFrame(*m_savingsLabel, x, width, y));
}
