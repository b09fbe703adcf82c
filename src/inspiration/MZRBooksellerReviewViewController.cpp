/*
 * Shows a single review as a scrolling column of title, stars, date and text. loadView builds the
 * views, viewDidLoad fills them from the review, and each layout pass of the root view calls back
 * into viewDidLayoutSubviews, which places them by hand. The review is read in viewDidLoad alone,
 * so a later change to it does not reach the labels.
 */
#include "MZRBooksellerReviewViewController.h"

#include "GVKTheming.h"
#include "MZRArticleReview.h"
#include "MZRAttributedTextLabel.h"
#include "MZRAutoLayoutLabel.h"
#include "MZRDisplayDateFormat.h"
#include "MZRFormSheetViewController.h"
#include "MZRRatingBar.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kGap = 8.0;

// The sheet's root: tells its screen after each layout pass.
class LayoutReportingView : public platform::ui::View {
public:
    explicit LayoutReportingView(std::function<void()> didLayout) : m_didLayout(std::move(didLayout)) {}

protected:
    void layoutSubviews() override
    {
        // The base pass runs first, so the screen's own frames are set last and stand.
        platform::ui::View::layoutSubviews();
        // Calling an empty std::function would throw, so a view made without a callback just lays
        // itself out.
        if (m_didLayout)
            m_didLayout();
    }

private:
    std::function<void()> m_didLayout;
};

} // namespace

MZRBooksellerReviewViewController::MZRBooksellerReviewViewController(std::shared_ptr<MZRArticleReview> review, QObject* parent)
    : platform::ui::ViewController(parent)
    , m_review(std::move(review))
{
}

MZRBooksellerReviewViewController::~MZRBooksellerReviewViewController() = default;

MZRBooksellerReviewViewController*
MZRBooksellerReviewViewController::booksellerReviewViewControllerWithReview(std::shared_ptr<MZRArticleReview> review)
{
    return new MZRBooksellerReviewViewController(std::move(review));
}

void MZRBooksellerReviewViewController::presentOnViewController(platform::ui::ViewController& presenting)
{
    // The form sheet is what gets presented; this screen is its content.
    presenting.presentViewController(new MZRFormSheetViewController(this));
}

void MZRBooksellerReviewViewController::loadView()
{
    // The callback reads view() and the subviews unchecked, so no layout pass may run before
    // setView at the end of this method.
    auto* root = new LayoutReportingView([this] { viewDidLayoutSubviews(); });
    root->setFrame(QRectF(0, 0, 540, 620));
    setBackgroundColorName(*root, QStringLiteral("CBg1"));
    m_scrollView = new platform::ui::ScrollView;
    m_titleLabel = new MZRAutoLayoutLabel;
    setFontClass(*m_titleLabel, QStringLiteral("FH3"));
    // Zero lifts the line limit, so a long title wraps instead of being cut.
    m_titleLabel->setNumberOfLines(0);
    m_ratingBar = new MZRRatingBar;
    m_dateLabel = new platform::ui::Label;
    setFontClass(*m_dateLabel, QStringLiteral("FCt"));
    m_reviewTextLabel = new MZRAttributedTextLabel;
    setFontClass(*m_reviewTextLabel, QStringLiteral("FB1"));
    m_reviewTextLabel->setNumberOfLines(0);
    // All four go into the scroll view and not the root, so the title scrolls away together with
    // the text.
    for (platform::ui::View* view : std::initializer_list<platform::ui::View*>{m_titleLabel, m_ratingBar, m_dateLabel, m_reviewTextLabel})
        m_scrollView->addSubview(view);
    root->addSubview(m_scrollView);
    setView(root);
}

void MZRBooksellerReviewViewController::viewDidLoad()
{
    platform::ui::ViewController::viewDidLoad();
    m_ratingBar->setFullStarImageName(MZRRatingBar::kDefaultFullStarImageName);
    m_ratingBar->setEmptyStarImageName(MZRRatingBar::kDefaultEmptyStarImageName);
    // The review may be null: the sheet then shows empty labels and no stars.
    const MZRArticleReview* review = m_review.get();
    m_titleLabel->setText(review ? review->title() : QString());
    m_ratingBar->setRatingValue(review ? MZRRatingBar::wholeStars(review->rating()) : 0);
    // A review without its date says nothing of it, not a bare "am".
    m_dateLabel->setText(review && review->date().isValid()
                             ? QStringLiteral("%1 %2").arg(platform::localizedString(QStringLiteral("generic_date_on")),
                                                           mzr_dateString(review->date()))
                             : QString());
    // The text keeps the theme's font, colour and line spacing of its label.
    m_reviewTextLabel->setAttributedText(gvk_attributedStringWithFontName(review ? review->text() : QString(),
                                                                          fontClass(*m_reviewTextLabel)));
}

void MZRBooksellerReviewViewController::viewDidLayoutSubviews()
{
    const QRectF box = view()->bounds();
    // Must come before the title is measured, because that measurement passes no width of its own.
    // A sheet 540 wide gives 540 - 2 * 8 = 524; the lower bound keeps a view narrower than 16 from
    // yielding a negative width.
    m_titleLabel->setPreferredMaxLayoutWidth(std::max(0.0, box.width() - 2 * kMargin));

    m_scrollView->setFrame(box);
    const double width = m_titleLabel->preferredMaxLayoutWidth();
    // y is the top edge of the next view. With a title 24 high, stars 16 high and a date 15 high,
    // the stars start at 8 + 24 + 8 = 40, the date at 40 + 16 + 8 = 64 and the text at 64 + 15 +
    // 16 = 95.
    double y = kMargin;
    // Heights are rounded up so that a fractional line height does not clip the last line.
    const double titleHeight = std::ceil(m_titleLabel->sizeThatFits(QSizeF(0, 0)).height());
    m_titleLabel->setFrame(QRectF(kMargin, y, width, titleHeight));
    y += titleHeight + kGap;
    const QSizeF stars = m_ratingBar->sizeThatFits(QSizeF(0, 0));
    m_ratingBar->setFrame(QRectF(kMargin, y, stars.width(), stars.height()));
    y += stars.height() + kGap;
    const double dateHeight = std::ceil(m_dateLabel->sizeThatFits(QSizeF(width, 0)).height());
    m_dateLabel->setFrame(QRectF(kMargin, y, width, dateHeight));
    y += dateHeight + 2 * kGap;
    const double textHeight = std::ceil(m_reviewTextLabel->sizeThatFits(QSizeF(width, 0)).height());
    m_reviewTextLabel->setFrame(QRectF(kMargin, y, width, textHeight));
    // The content is as wide as the box, so it scrolls only up and down. A text 300 high that
    // starts at 95 gives a content height of 95 + 300 + 8 = 403.
    m_scrollView->setContentSize(QSizeF(box.width(), y + textHeight + kMargin));
}
