/*
 * Builds and lays out a form for writing a review: star rating, hint label, title field and text
 * area, stacked from top to bottom. The constructor creates the subviews once, and
 * layoutSubviews() computes their frames from the bounds and the two distances the owner sets. The
 * upper parts have fixed heights, while the text area takes what is left.
 */
#include "MZRReviewComposeView.h"

#include "GVKTheming.h"

#include "ui/Label.h"
#include "ui/StarRatingControl.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr double kHintHeight = 16.0;
constexpr double kFieldHeight = 32.0;
constexpr double kSpacing = 8.0;
// Between a white box and the text inside it.
constexpr double kBoxPadding = 6.0;

View* whiteBox()
{
    auto* box = new View;
    setBackgroundColorName(*box, QStringLiteral("CBg1"));
    box->setCornerRadius(4);
    return box;
}

} // namespace

MZRReviewComposeView::MZRReviewComposeView()
{
    m_ratingView = new StarRatingControl;
    addSubview(m_ratingView);

    m_swipeHintLabel = new Label;
    setFontClass(*m_swipeHintLabel, QStringLiteral("FReSp"));
    m_swipeHintLabel->setTextAlignment(Label::TextAlignment::Center);
    addSubview(m_swipeHintLabel);

    m_titleBox = whiteBox();
    addSubview(m_titleBox);
    m_titleTextField = new TextField;
    m_titleTextField->setFont(gvk_fontWithName(QStringLiteral("FTab")));
    m_titleTextField->setTextColor(gvk_colorWithName(QStringLiteral("CT1")));
    m_titleBox->addSubview(m_titleTextField);

    m_textBox = whiteBox();
    addSubview(m_textBox);
    m_reviewTextView = new TextView;
    m_reviewTextView->setFont(gvk_fontWithName(QStringLiteral("FTab")));
    m_reviewTextView->setTextColor(gvk_colorWithName(QStringLiteral("CT1")));
    m_textBox->addSubview(m_reviewTextView);
    // Over the text's first line, which starts at the view's corner (no inset, no padding).
    m_reviewTextPlaceholderLabel = new Label;
    m_reviewTextPlaceholderLabel->setFont(gvk_fontWithName(QStringLiteral("FTab")));
    m_reviewTextPlaceholderLabel->setTextColor(gvk_colorWithName(QStringLiteral("CT2")));
    // Zero lets the placeholder wrap over as many lines as it needs; layoutSubviews() limits its
    // height to the text area.
    m_reviewTextPlaceholderLabel->setNumberOfLines(0);
    // The label lies over the text view, so it must let touches through for a tap to start
    // editing.
    m_reviewTextPlaceholderLabel->setUserInteractionEnabled(false);
    m_textBox->addSubview(m_reviewTextPlaceholderLabel);
}

void MZRReviewComposeView::setTopDistance(double distance)
{
    m_topDistance = distance;
    setNeedsLayout();
}

void MZRReviewComposeView::setBottomDistance(double distance)
{
    m_bottomDistance = distance;
    setNeedsLayout();
}

void MZRReviewComposeView::layoutSubviews()
{
    View::layoutSubviews();
    const QRectF area = bounds();
    // Clamped at 0, so that bounds narrower than both margins, such as empty ones, give no
    // negative width.
    const double width = std::max(0.0, area.width() - 2 * kSideMargin);
    double y = m_topDistance;
    // The control keeps its own margin of kSideMargin beside the stars.
    m_ratingView->setFrame(QRectF(0, y, area.width(), kRatingHeight));
    y += kRatingHeight + 2;
    m_swipeHintLabel->setFrame(QRectF(kSideMargin, y, width, kHintHeight));
    y += kHintHeight + kSpacing;

    m_titleBox->setFrame(QRectF(kSideMargin, y, width, kFieldHeight));
    m_titleTextField->setFrame(QRectF(kBoxPadding, 0, std::max(0.0, width - 2 * kBoxPadding), kFieldHeight));
    y += kFieldHeight + kSpacing;

    // With a height of 400, a bottom distance of 100 and y at 150, the box gets 400 - 100 - 8 -
    // 150 = 142. With a bottom distance of 300 the result would be -58, so the box keeps the
    // minimum of 32 and reaches into the bottom distance.
    const double textHeight = std::max(kFieldHeight, area.height() - m_bottomDistance - kSpacing - y);
    m_textBox->setFrame(QRectF(kSideMargin, y, width, textHeight));
    const QRectF inner(kBoxPadding, kBoxPadding, std::max(0.0, width - 2 * kBoxPadding),
                       std::max(0.0, textHeight - 2 * kBoxPadding));
    m_reviewTextView->setFrame(inner);
    // The label gets only the height its text needs at this width, so that a short placeholder
    // stays at the top by the first line instead of being centred in the whole box.
    const double placeholderHeight =
        std::min(inner.height(), m_reviewTextPlaceholderLabel->sizeThatFits(QSizeF(inner.width(), 0)).height());
    m_reviewTextPlaceholderLabel->setFrame(QRectF(inner.topLeft(), QSizeF(inner.width(), placeholderHeight)));
}
