/*
 * Builds one styled line about buying an article online and shows it in a label.
 * onlineAvailabilityLine collects the parts that apply and puts bullets between them;
 * setupWithArticle sets the result and asks for a new layout here and in the view above. An empty
 * line gives the component no height, so it closes up instead of leaving a gap.
 */
#include "MZRArticleDetailOnlineAvailabilityComponentView.h"

#include "GVKTheming.h"
#include "MZRAttributedTextLabel.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"

#include <cmath>

using platform::ui::AttributedString;

namespace {

AttributedString styled(const QString& text, const char* fontClass)
{
    return gvk_attributedStringWithFontName(text, QString::fromLatin1(fontClass));
}

AttributedString localized(const char* key, const char* fontClass)
{
    return styled(platform::localizedString(QString::fromLatin1(key)), fontClass);
}

// To be called just before a further part is appended. The first part gets no bullet, so a cloud
// note without availability text stands alone, while three parts read "a • b • c".
void appendSeparatorIfNeeded(AttributedString& line)
{
    if (!line.isEmpty())
        line.append(styled(QStringLiteral(" \u2022 "), "FCt"));
}

} // namespace

MZRArticleDetailOnlineAvailabilityComponentView::MZRArticleDetailOnlineAvailabilityComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
    , m_onlineAvailabilityLabel(new MZRAttributedTextLabel)
{
    setAccessibilityIdentifier(QStringLiteral("onlineAvailabilityComponentView"));
    m_onlineAvailabilityLabel->setNumberOfLines(0);
    addSubview(m_onlineAvailabilityLabel);
}

AttributedString MZRArticleDetailOnlineAvailabilityComponentView::onlineAvailabilityLine(const MZRShopArticle& article)
{
    // Checked first and returned at once, so the availability text and the other notes do not join
    // the subscription note.
    if (article.shopType() == MZRShopTypeAudioBookDownloads && article.availableViaSubscription()) {
        AttributedString line = localized("aritcle_detail_subscription_info_1", "FEm");
        line.append(localized("aritcle_detail_subscription_info_2", "FCt"));
        return line;
    }
    AttributedString line;
    if (!article.onlineAvailabilityText().isEmpty())
        line.append(styled(article.onlineAvailabilityText(), "FEm"));
    if (article.availableInCloud() && !article.isDownloadArticle()) {
        appendSeparatorIfNeeded(line);
        line.append(localized("article_available_in_cloud", "FLa"));
    }
    const auto mandant = MZRMandant::applicationMandant();
    // Without a current tenant the shipping note is left out.
    if (mandant && mandant->isMandantWithIdentifier(kMZRMandantDE) && article.shopType() == MZRShopTypeBooks) {
        appendSeparatorIfNeeded(line);
        line.append(localized("article_free_shipping", "FCt"));
    }
    return line;
}

void MZRArticleDetailOnlineAvailabilityComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    if (componentViewHidden())
        return;
    // A null article clears the line, so nothing of the previous one remains.
    m_onlineAvailabilityLabel->setAttributedText(article ? onlineAvailabilityLine(*article) : AttributedString());
    setNeedsLayout();
    // The height can change between 0 and one or more lines, so the views beside this one may have
    // to move too; a layout of this view alone would not do that.
    if (View* column = superview())
        column->setNeedsLayout();
}

QSizeF MZRArticleDetailOnlineAvailabilityComponentView::sizeThatFits(const QSizeF& size) const
{
    // Without a usable width the current one is taken, as the text needs a width to wrap in.
    const double width = size.width() > 0 ? size.width() : bounds().width();
    if (m_onlineAvailabilityLabel->attributedText().isEmpty())
        return QSizeF(width, 0);
    return QSizeF(width, std::ceil(m_onlineAvailabilityLabel->sizeThatFits(QSizeF(width, 0)).height()));
}

void MZRArticleDetailOnlineAvailabilityComponentView::layoutSubviews()
{
    m_onlineAvailabilityLabel->setFrame(bounds());
}
