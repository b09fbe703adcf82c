/*
 * Shows one review and works out its own height. prepareWithObject() fills the parts from the
 * review, with the second reviewer line holding the store's name for a bookseller and the count of
 * helpful votes for others. Measuring and placing both run through layoutForWidth(), so the height
 * told to the table and the frames set later follow the same rules. m_review ties late answers to
 * the cell: a picture is set only while the cell still shows the review it was requested for. Taps
 * on the text and the avatar go on to the delegate.
 */
#include "MZRReviewTableViewCell.h"

#include "GVKTheming.h"
#include "MZRArticleReview.h"
#include "MZRAttributedTextLabel.h"
#include "MZRExpandableLabel.h"
#include "MZRImageManager.h"
#include "MZRLocalizedFormat.h"
#include "MZRJSONMapping.h"
#include "MZRRatingBar.h"
#include "MZRReviewer.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using platform::ui::Label;
using platform::ui::View;

namespace {

// kLineGap parts the short lines, kBlockGap sets the review text off from them, and kAvatarGap
// lies between the avatar and the text column.
constexpr double kLineGap = 4.0;
constexpr double kBlockGap = 8.0;
constexpr double kAvatarGap = 12.0;

const QString kReviewerFontClass = QStringLiteral("FB3");
const QString kSecondLineFontClass = QStringLiteral("FRef");

Label* makeLabel(const QString& identifier, const QString& fontClass, View* parent)
{
    auto* label = new Label;
    label->setAccessibilityIdentifier(identifier);
    // Zero lifts the limit on lines, so the text wraps and its measured height grows with it.
    label->setNumberOfLines(0);
    setFontClass(*label, fontClass);
    parent->addSubview(label);
    return label;
}

// False for a missing review or reviewer, so code behind a true answer can dereference the
// reviewer.
bool isBookseller(const std::shared_ptr<MZRArticleReview>& review)
{
    return review && review->reviewer() && review->reviewer()->isBookseller().toBool();
}

} // namespace

MZRReviewTableViewCell::MZRReviewTableViewCell(Style style, const QString& reuseIdentifier)
    : MZRBaseTableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();
    m_titleLabel = makeLabel(QStringLiteral("titleLabel"), QStringLiteral("FB1"), content);
    m_ratingBar = new MZRRatingBar;
    m_ratingBar->setAccessibilityIdentifier(QStringLiteral("ratingBar"));
    // layoutForWidth() takes the bar's width from its frame, so the bar needs its size before the
    // first layout.
    m_ratingBar->sizeToFit();
    content->addSubview(m_ratingBar);
    auto* reviewerInfo = new MZRAttributedTextLabel;
    reviewerInfo->setAccessibilityIdentifier(QStringLiteral("reviewerInfoLabel"));
    reviewerInfo->setNumberOfLines(0);
    setFontClass(*reviewerInfo, kReviewerFontClass);
    content->addSubview(reviewerInfo);
    // Held as a plain label, but filling and clearing cast it back without a check: it has to stay
    // an MZRAttributedTextLabel.
    m_reviewerInfoLabel = reviewerInfo;
    m_reviewerInfoLabel2 = makeLabel(QStringLiteral("reviewerInfoLabel2"), kSecondLineFontClass, content);
    m_reviewTextLabel = new MZRExpandableLabel;
    m_reviewTextLabel->setAccessibilityIdentifier(QStringLiteral("reviewTextLabel"));
    m_reviewTextLabel->setNumberOfLines(0);
    setFontClass(*m_reviewTextLabel, QStringLiteral("FF"));
    m_reviewTextLabel->setMaxAllowedLength(kMaxAllowedLength);
    m_reviewTextLabel->setTruncatedLength(kTruncatedLength);
    m_reviewTextLabel->setDelegate(this);
    content->addSubview(m_reviewTextLabel);
    m_reviewSourceLabel = makeLabel(QStringLiteral("reviewSourceLabel"), kSecondLineFontClass, content);

    // The container takes the touches; the avatar inside is the button.
    m_avatarImageViewContainer = new View;
    m_avatarImageViewContainer->setAccessibilityIdentifier(QStringLiteral("avatarImageViewContainer"));
    m_avatarImageViewContainer->setUserInteractionEnabled(true);
    content->addSubview(m_avatarImageViewContainer);
    m_avatarImageView = MZRBooksellerIconView::booksellerIconView();
    m_avatarImageView->setDelegate(this);
    // Layout sets the frame of the container alone; the avatar follows through this mask.
    m_avatarImageView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_avatarImageViewContainer->addSubview(m_avatarImageView);
}

MZRReviewTableViewCell::~MZRReviewTableViewCell()
{
    // Both views call back into this cell, which is going away, so they must forget it first.
    m_reviewTextLabel->setDelegate(nullptr);
    m_avatarImageView->setDelegate(nullptr);
}

// An object that holds no review leaves the cell as it was.
void MZRReviewTableViewCell::prepareWithObject(const QVariant& object)
{
    const auto review = object.value<std::shared_ptr<MZRArticleReview>>();
    if (!review)
        return;
    // Stored before the rest, because showsAvatar() below and the picture callback read m_review.
    m_review = review;
    m_titleLabel->setText(review->title());
    m_reviewTextLabel->setDelegate(this);
    m_reviewTextLabel->setText(review->previewText());
    m_ratingBar->setRatingValue(MZRRatingBar::wholeStars(review->rating()));
    // Both labels' font classes go in, since this one text can mix the two; if there is none, the
    // label is emptied.
    const auto info = review->attributedReviewerInfoStringWithPrimaryFontClass(fontClass(*m_reviewerInfoLabel),
                                                                                fontClass(*m_reviewerInfoLabel2));
    static_cast<MZRAttributedTextLabel*>(m_reviewerInfoLabel)->setAttributedText(info.value_or(platform::AttributedString()));
    // The default icon goes in first and stays if the picture is late, fails or is not loaded at
    // all.
    m_avatarImageView->booksellerIcon()->setImage(platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    m_avatarImageViewContainer->setHidden(!showsAvatar());
    // A bookseller's store name comes late and never changes the row's height: one line,
    // cut at its end when long.
    m_reviewerInfoLabel2->setNumberOfLines(isBookseller(review) ? 1 : 0);
    if (isBookseller(review)) {
        if (m_loadsPictures) {
            // The picture goes in only while this cell still shows the review it was asked
            // for: a reused cell must not get another bookseller's face.
            QPointer<MZRReviewTableViewCell> cell(this);
            MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
                *review->reviewer(), nullptr, [cell, review](const platform::ui::Image& image, const platform::Error&) {
                    if (cell && cell->m_review == review && !image.isNull())
                        cell->m_avatarImageView->booksellerIcon()->setImage(image);
                });
        }
        // The data source puts the store's name here.
        m_reviewerInfoLabel2->setText(QString());
    } else {
        const qint64 total = mzr_number::integerValue(review->numberOfTotalReviewRatings());
        // With no votes the line stays blank and takes no room. With 3 positive votes out of 4,
        // the numbers 3 and 4 go into the localized text in that order.
        if (total < 1) {
            m_reviewerInfoLabel2->setText(QString());
        } else {
            m_reviewerInfoLabel2->setText(mzr_localizedStringWithFormat(
                QStringLiteral("article_detail_review_rating"),
                QString::number(mzr_number::integerValue(review->numberOfPositiveReviewRatings())), QString::number(total)));
            setFontClass(*m_reviewerInfoLabel2, kSecondLineFontClass);
        }
    }
    m_reviewSourceLabel->setText(review->reviewSource());
    setNeedsLayout();
}

void MZRReviewTableViewCell::prepareForReuse()
{
    MZRBaseTableViewCell::prepareForReuse();
    // Dropping the review also shuts out a picture still on its way, as its review no longer
    // matches.
    m_review.reset();
    // Otherwise the next long text could start open.
    m_reviewTextLabel->setExpanded(false);
    m_reviewTextLabel->setText(QString());
    m_titleLabel->setText(QString());
    static_cast<MZRAttributedTextLabel*>(m_reviewerInfoLabel)->setText(QString());
    m_reviewerInfoLabel2->setText(QString());
    m_reviewSourceLabel->setText(QString());
    m_ratingBar->setRatingValue(0);
    m_avatarImageView->booksellerIcon()->setImage(platform::ui::Image());
}

bool MZRReviewTableViewCell::showsAvatar() const { return isBookseller(m_review); }

// Walks down the parts with y as the next free edge and returns the row's height; frames are set
// only when apply is true. A new part must be added for both cases, or the measured height and the
// real layout drift apart.
double MZRReviewTableViewCell::layoutForWidth(double width, bool apply) const
{
    const bool avatar = showsAvatar();
    const double left = kMargin + (avatar ? kAvatarSize + kAvatarGap : 0);
    // Stays at least 1 when the cell has no useful width yet.
    const double textWidth = std::max(1.0, width - left - kMargin);
    double y = kMargin;
    const auto place = [&](View* view, double height, double gapBefore) {
        // The first part gets no gap. With a title 20 high, the bar starts at kMargin + 20 + 4;
        // without one it starts at kMargin, not 4 lower.
        if (y > kMargin)
            y += gapBefore;
        if (apply)
            view->setFrame(QRectF(left, y, view == m_ratingBar ? m_ratingBar->frame().width() : textWidth, height));
        y += height;
    };
    const auto textHeight = [&](const Label* label) {
        // Rounded up so that the last line is not cut: 33.2 becomes 34. The height of 100000
        // leaves the text practically unbounded.
        return std::ceil(label->sizeThatFits(QSizeF(textWidth, 100000)).height());
    };
    if (!m_titleLabel->text().isEmpty())
        place(m_titleLabel, textHeight(m_titleLabel), 0);
    place(m_ratingBar, m_ratingBar->sizeThatFits(QSizeF()).height(), kLineGap);
    place(m_reviewerInfoLabel, textHeight(m_reviewerInfoLabel), kLineGap);
    // A bookseller's line keeps its room while the store's name is on its way.
    if (isBookseller(m_review)) {
        // Measured on a sample with a tall letter and a descender, not on the name, so the height
        // is the same before and after the name arrives.
        const double line = std::ceil(Label::textSize(QStringLiteral("Xg"), m_reviewerInfoLabel2->font(), 0).height());
        place(m_reviewerInfoLabel2, line, kLineGap);
    } else if (!m_reviewerInfoLabel2->text().isEmpty()) {
        place(m_reviewerInfoLabel2, textHeight(m_reviewerInfoLabel2), kLineGap);
    } else if (apply) {
        // An empty line gets a frame of no height at the current edge instead of keeping an old
        // one; y does not move and no gap is added.
        m_reviewerInfoLabel2->setFrame(QRectF(left, y, textWidth, 0));
    }
    // Placed even when empty, so the gap of 8 before it is part of each row.
    place(m_reviewTextLabel, textHeight(m_reviewTextLabel), kBlockGap);
    if (!m_reviewSourceLabel->text().isEmpty())
        place(m_reviewSourceLabel, textHeight(m_reviewSourceLabel), kLineGap);
    else if (apply)
        m_reviewSourceLabel->setFrame(QRectF(left, y, textWidth, 0));
    if (apply)
        m_avatarImageViewContainer->setFrame(QRectF(kMargin, kMargin, kAvatarSize, kAvatarSize));
    // A short text must not cut the avatar: if the text ends 20 points above the avatar's lower
    // edge, the avatar sets the height. Without an avatar the 0 leaves it to y.
    const double avatarBottom = avatar ? kMargin + kAvatarSize : 0;
    return std::ceil(std::max(y, avatarBottom) + kMargin);
}

double MZRReviewTableViewCell::heightThatFits(double width) const { return layoutForWidth(width, false); }

QSizeF MZRReviewTableViewCell::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), heightThatFits(size.width()));
}

void MZRReviewTableViewCell::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    // Uses the content view's width after the base class has laid out the cell. heightThatFits()
    // gives the fitting height only for that same width.
    layoutForWidth(contentView()->bounds().width(), true);
}

void MZRReviewTableViewCell::didReceiveTapOnExpandableLabel(MZRExpandableLabel& label)
{
    // A text short enough to show whole has nothing to open.
    if (!label.isExpandable())
        return;
    // Switched before the delegate is told, so the delegate reads the new state.
    // MZRReviewTableDataSource sets this flag again on each display, so an open text lasts only if
    // its review is recorded there.
    label.setExpanded(!label.isExpanded());
    if (m_delegate)
        m_delegate->reviewTextTappedInCell(*this);
}

// The delegate is optional; without one a tap on the avatar does nothing.
void MZRReviewTableViewCell::booksellerIconView(MZRBooksellerIconView&, platform::ui::Button*)
{
    if (m_delegate)
        m_delegate->profileImageTappedInCell(*this);
}
