/*
 * Shows a star bar and, to its right, the number of ratings in brackets, in a row of fixed height.
 * setupWithArticle writes the values and layoutSubviews measures the bar first, because the label
 * starts where the bar ends.
 */
#include "MZRArticleDetailRatingComponentView.h"

#include "MZRJSONMapping.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Font.h"

#include <algorithm>

namespace {
constexpr double kHeight = 22;
constexpr double kGap = 8;
} // namespace

MZRArticleDetailRatingComponentView::MZRArticleDetailRatingComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("ratingComponentView"));
    m_ratingBar = new MZRRatingBar;
    addSubview(m_ratingBar);
    m_numberOfRatingsLabel = new platform::ui::Label;
    m_numberOfRatingsLabel->setFont(platform::ui::Font::systemFontOfSize(13));
    addSubview(m_numberOfRatingsLabel);
}

void MZRArticleDetailRatingComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    // Without an article the last stars and number stay as they are.
    if (!article) {
        return;
    }
    m_ratingBar->setRatingValue(MZRRatingBar::wholeStars(article->rating()));
    const qint64 count = mzr_number::integerValue(article->numberOfRatings());
    m_numberOfRatingsLabel->setText(QStringLiteral("(%1 %2)").arg(QString::number(count),
                                                                  platform::localizedString(QStringLiteral("article_ratings"))));
    // A count of 0 has its text written too; hiding the label keeps it off the page.
    m_numberOfRatingsLabel->setHidden(count == 0);
    setNeedsLayout();
}

QSizeF MZRArticleDetailRatingComponentView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), kHeight);
}

void MZRArticleDetailRatingComponentView::layoutSubviews()
{
    m_ratingBar->sizeToFit();
    const QSizeF bar = m_ratingBar->frame().size();
    // Centres the bar in the row: one 16 high starts at (22 - 16) / 2 = 3.
    m_ratingBar->setFrame(QRectF(0, (kHeight - bar.height()) / 2, bar.width(), bar.height()));
    const double left = bar.width() + kGap;
    // Behind a bar 100 wide the label starts at 108; a view narrower than that gives it the width
    // 0.
    m_numberOfRatingsLabel->setFrame(QRectF(left, 0, std::max(0.0, bounds().width() - left), kHeight));
}
