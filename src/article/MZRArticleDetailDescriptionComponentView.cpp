/*
 * Shows an article's product description in a single expandable label that fills the view.
 * setupWithArticle gives the label its length limits and the trimmed text, sizeThatFits asks that
 * label for its height, and layoutSubviews hands it the whole bounds, so the label alone decides
 * how tall the component is.
 */
#include "MZRArticleDetailDescriptionComponentView.h"

#include "MZRShopArticle.h"
#include "MZRStringAddition.h"

#include <cmath>

MZRArticleDetailDescriptionComponentView::MZRArticleDetailDescriptionComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("descriptionComponentView"));
    m_descriptionLabel = new MZRExpandableLabel;
    m_descriptionLabel->setNumberOfLines(0);
    addSubview(m_descriptionLabel);
}

void MZRArticleDetailDescriptionComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // Another article shows its text closed; the same one's full record keeps it as left.
    const bool anotherArticle = isAnotherArticle(article);
    // The comparison above has to come first: this call takes over the new article, and afterwards
    // there would be no old one to compare with.
    MZRArticleDetailComponentView::setupWithArticle(article);
    if (!article) {
        return;
    }
    if (anotherArticle)
        m_descriptionLabel->setExpanded(false);
    m_descriptionLabel->setMaxAllowedLength(kMaxAllowedLength);
    m_descriptionLabel->setTruncatedLength(kTruncatedLength);
    m_descriptionLabel->setText(mzr_stringByTrimmingWhitespaces(article->productDescription()));
    setNeedsLayout();
}

QSizeF MZRArticleDetailDescriptionComponentView::sizeThatFits(const QSizeF& size) const
{
    // Rounded up so that a fractional text height does not cut the last line: 50.2 becomes 51.
    return QSizeF(size.width(), std::ceil(m_descriptionLabel->sizeThatFits(QSizeF(size.width(), 0)).height()));
}

void MZRArticleDetailDescriptionComponentView::layoutSubviews()
{
    m_descriptionLabel->setFrame(bounds());
}
