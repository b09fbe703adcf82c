/*
 * Fills and lays out a list row whose upper part is the base's article row and whose lower part is
 * the review. updateSubviews copies title, date, stars and excerpt out of the article's
 * listedReview and then asks for a layout. layoutSubviews starts the review where bottomAreaHeight
 * says the article part ends, so a taller cover leaves less room for the excerpt.
 */
#include "MZRBooksellerProfileReviewsListCellView.h"

#include "GVKTheming.h"
#include "MZRArticleReview.h"
#include "MZRDisplayDateFormat.h"
#include "MZRExpandableLabel.h"
#include "MZRRatingBar.h"
#include "MZRShopArticle.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 10.0;
constexpr double kRowGap = 6.0;
// The article's lines need this much beside a small cover (an audio book's square one).
constexpr double kMinimumArticleAreaHeight = 110.0;

} // namespace

MZRBooksellerProfileReviewsListCellView::MZRBooksellerProfileReviewsListCellView(const QRectF& frame)
    : MZRShopArticleListCellView(frame)
    , m_reviewTextLabel(new MZRExpandableLabel)
    , m_dateLabel(new platform::ui::Label)
    , m_reviewerRatingBar(new MZRRatingBar)
{
    setFontClass(*m_dateLabel, QStringLiteral("FCt"));
    setFontClass(*m_reviewTextLabel, QStringLiteral("FB1"));
    // What bounds the excerpt is the character limits set in updateSubviews and the frame height
    // set in layoutSubviews, not a line count.
    m_reviewTextLabel->setNumberOfLines(0);
    m_reviewerRatingBar->setFullStarImageName(MZRRatingBar::kDefaultFullStarImageName);
    m_reviewerRatingBar->setEmptyStarImageName(MZRRatingBar::kDefaultEmptyStarImageName);
    titleLabel()->setNumberOfLines(2);
    titleLabel()->setLineBreakMode(platform::ui::Label::LineBreakMode::TruncateTail);
    addSubview(m_dateLabel);
    addSubview(m_reviewerRatingBar);
    addSubview(m_reviewTextLabel);
}

MZRBooksellerProfileReviewsListCellView::~MZRBooksellerProfileReviewsListCellView()
{
    // The list that handled its taps may go first.
    if (m_reviewTextLabel)
        m_reviewTextLabel->setDelegate(nullptr);
}

MZRBooksellerProfileReviewsListCellView* MZRBooksellerProfileReviewsListCellView::shopArticleListCellView()
{
    // The same size as the phone's portrait cell in the collection cell's defaultCellSize.
    return new MZRBooksellerProfileReviewsListCellView(QRectF(0, 0, 320, 350));
}

void MZRBooksellerProfileReviewsListCellView::updateSubviews()
{
    // Runs first, so that the review's title set below stands, whatever the base put into the
    // title label.
    MZRShopArticleListCellView::updateSubviews();
    // The base refreshes from its constructor, before the review views exist.
    if (!m_reviewTextLabel)
        return;
    // The shared pointer is held for the whole method, as the raw pointer taken from it is read
    // down to the rating. An article without a review, or no article, clears the texts and the
    // stars, so a reused row keeps nothing of its last review.
    const std::shared_ptr<MZRArticleReview> listed = article() ? article()->listedReview() : nullptr;
    const MZRArticleReview* review = listed.get();
    titleLabel()->setText(review ? review->title() : QString());
    m_dateLabel->setText(review && review->date().isValid()
                             ? QStringLiteral("%1 %2").arg(platform::localizedString(QStringLiteral("generic_date_on")),
                                                           mzr_dateString(review->date()))
                             : QString());
    // The limits follow the orientation at the time of the refresh. A text of 240 characters is
    // shown whole in portrait (up to 350) but cut to 180 in landscape (over 230).
    const bool landscape = MZRUtils::isInLandscapeOrientation();
    m_reviewTextLabel->setMaxAllowedLength(landscape ? kLandscapeMaxAllowedLength : kMaxAllowedLength);
    m_reviewTextLabel->setTruncatedLength(landscape ? kLandscapeTruncatedLength : kTruncatedLength);
    m_reviewTextLabel->setExpanded(false);
    m_reviewTextLabel->setText(review ? review->previewText() : QString());
    m_reviewerRatingBar->setRatingValue(review ? MZRRatingBar::wholeStars(review->rating()) : 0);
    setNeedsLayout();
}

double MZRBooksellerProfileReviewsListCellView::bottomAreaHeight() const
{
    // With a cover 120 high the article part takes 10 + 120 + 10 = 140, so a row of 350 leaves 210
    // for the review. A cover 80 high would give 100, so the minimum of 110 applies and 240 is
    // left.
    const double top = std::max(kMinimumArticleAreaHeight, kMargin + coverImageSize().height() + kMargin);
    return std::max(0.0, bounds().height() - top);
}

void MZRBooksellerProfileReviewsListCellView::layoutSubviews()
{
    MZRShopArticleListCellView::layoutSubviews();
    const QRectF box = bounds();
    const double width = std::max(0.0, box.width() - 2 * kMargin);
    double y = box.height() - bottomAreaHeight();
    const QSizeF stars = m_reviewerRatingBar->sizeThatFits(QSizeF(0, 0));
    const double dateHeight = std::ceil(m_dateLabel->sizeThatFits(QSizeF(width, 0)).height());
    // Stars and date share one row as high as the taller of the two, each centred in it.
    const double rowHeight = std::max(stars.height(), dateHeight);
    m_reviewerRatingBar->setFrame(QRectF(kMargin, y + (rowHeight - stars.height()) / 2, stars.width(), stars.height()));
    const double dateX = kMargin + stars.width() + kMargin;
    m_dateLabel->setFrame(QRectF(dateX, y + (rowHeight - dateHeight) / 2, std::max(0.0, box.right() - kMargin - dateX), dateHeight));
    y += rowHeight + kRowGap;
    // The text gets its own height or what is left above the bottom margin, whichever is less. In
    // a row of 350 with the review from 140 and a stars row of 16, y is 162 and at most 178
    // remains.
    const double textHeight = std::min(std::ceil(m_reviewTextLabel->sizeThatFits(QSizeF(width, 0)).height()),
                                       std::max(0.0, box.height() - kMargin - y));
    m_reviewTextLabel->setFrame(QRectF(kMargin, y, width, textHeight));
}
