/*
 * Shows one bookseller's review of an article: cover, stars, name, date and an overhanging avatar.
 * updateSubviews() reads the review from the current article, fills the texts and requests the
 * reviewer's portrait; layoutSubviews() places the parts from the content height, which may be
 * less than the view's height. The avatar lives in this view or in a hosting cell, which then
 * positions it with booksellerImageFrame(). Taps on it arrive through the icon view's delegate and
 * go on, with the article, to this view's own delegate.
 */
#include "MZRBooksellerCellView.h"

#include "GVKTheming.h"
#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleCoverImageView.h"
#include "MZRArticleReview.h"
#include "MZRAttributedTextLabel.h"
#include "MZRBookCoverImageView.h"
#include "MZRDisplayDateFormat.h"
#include "MZRImageManager.h"
#include "MZRRatingBar.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using platform::ui::Image;
using platform::ui::Label;

namespace {

constexpr double kReviewStarSpacing = 2.0;
// Added to the base's text area. The cover gets the content height less that whole area, so a
// larger value here makes the cover lower.
constexpr double kExtraMetadataHeight = 30;

// A missing review, a rating that is no number and anything below 1 give 0, which hides the bar;
// higher ratings are capped at the bar's star count. The cap is applied before the narrowing to
// int, so a huge value cannot wrap.
int reviewStars(const std::shared_ptr<MZRArticleReview>& review)
{
    if (!review)
        return 0;
    bool ok = false;
    const qlonglong stars = review->rating().toLongLong(&ok);
    return ok && stars > 0 ? int(std::min<qlonglong>(stars, MZRRatingBar::kStarCount)) : 0;
}

} // namespace

MZRBooksellerCellView::MZRBooksellerCellView(const QRectF& frame) : MZRBookShopArticleView(frame)
{
    const bool pad = platform::Device::isPad();
    m_booksellerIconWidth = pad ? 64 : 44;
    // The avatar drops 40 % of its side below the cover (in single precision, as
    // designed); the phone's padding widens the ring and is taken off again.
    const float drop = std::floor(-0.4f * float(m_booksellerIconWidth));
    m_avatarPadding = pad ? 0 : 4;
    // Both devices end up at 26. Tablet: floor(-25.6) = -26 with no padding. Phone: floor(-17.6) =
    // -18, less 2 * 4 for the padding, is -26.
    m_avatarDrop = -(double(drop) - 2 * m_avatarPadding);
    // On the tablet floor(6.4) = 6; on the phone the avatar ends flush with the cover's right
    // edge.
    m_avatarRightInset = pad ? std::floor(0.1f * float(m_booksellerIconWidth)) : 0;

    m_booksellerDateLabel = new Label;
    m_booksellerDateLabel->setAccessibilityIdentifier(QStringLiteral("booksellerDateLabel"));
    m_booksellerDateLabel->setBackgroundColor(priceLabelBackgroundColor());
    setFontClass(*m_booksellerDateLabel, QStringLiteral("FRePr"));
    m_booksellerDateLabel->setNumberOfLines(1);
    m_booksellerDateLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    // The phone's cell is 90 points wide: the date shrinks a little rather than lose its year.
    m_booksellerDateLabel->setAdjustsFontSizeToFitWidth(true);
    m_booksellerDateLabel->setMinimumScaleFactor(0.75);
    metaDataViewContainer()->addSubview(m_booksellerDateLabel);

    // The name stands where the price stands in other grids.
    currentPriceLabel()->setHidden(true);
    // An attributed label, because on the tablet the word before the name has a font of its own.
    m_booksellerNameLabel = new MZRAttributedTextLabel;
    m_booksellerNameLabel->setAccessibilityIdentifier(QStringLiteral("booksellerNameLabel"));
    m_booksellerNameLabel->setNumberOfLines(2);
    m_booksellerNameLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    metaDataViewContainer()->addSubview(m_booksellerNameLabel);

    m_booksellerImageView = MZRBooksellerIconView::booksellerIconView();
    m_booksellerImageView->setAccessibilityIdentifier(QStringLiteral("booksellerImageView"));
    m_booksellerImageView->booksellerIcon()->setImage(Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    m_booksellerImageView->setDelegate(this);
    m_booksellerImageView->setPadding(m_avatarPadding);
    // Widgets end at their parent's edge: the avatar hangs over the cover from this view
    // (or from a cell that hosts it), not from the cover area.
    addSubview(m_booksellerImageView);
    // The order matters: the cover is raised first and the avatar after it, or the cover would
    // hide the part of the avatar that overlaps it.
    bringSubviewToFront(coverViewContainer());
    bringSubviewToFront(m_booksellerImageView);

    setMetadataSpacing(10);
    ratingBar()->setStarSpacing(kReviewStarSpacing);
    if (auto* cover = qobject_cast<MZRBookCoverImageView*>(coverImageView()))
        cover->setCenterImage(true);
    // Last, because it fills the labels and the avatar created above.
    updateSubviews();
}

// A hosting cell may have taken the avatar over, so it can outlive this view and must not call
// back into it. The avatar itself still has to exist here.
MZRBooksellerCellView::~MZRBooksellerCellView() { m_booksellerImageView->setDelegate(nullptr); }

// The height given here is the one a cell takes as content height before it makes the view taller.
MZRBooksellerCellView* MZRBooksellerCellView::shopArticleViewForShopType(MZRShopType shopType)
{
    const QSizeF size = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(shopType)->gridCellContentSize();
    return new MZRBooksellerCellView(QRectF(QPointF(), size));
}

platform::ui::Button* MZRBooksellerCellView::booksellerButton() const { return m_booksellerImageView->booksellerButton(); }

// Read from the article on each call and not stored, so a late portrait can be checked against
// what is shown at that moment. Null without an article.
std::shared_ptr<MZRArticleReview> MZRBooksellerCellView::review() const
{
    const auto& shown = article();
    return shown ? shown->listedReview() : nullptr;
}

// The cover's height, the avatar's place and the hosting cell's position label are all derived
// from this size.
QSizeF MZRBooksellerCellView::metadataViewSize() const
{
    const QSizeF base = MZRBookShopArticleView::metadataViewSize();
    return QSizeF(base.width(), base.height() + kExtraMetadataHeight);
}

// Only this view is laid out again; a cell that hosts the avatar has to place it anew itself.
void MZRBooksellerCellView::setContentHeight(double height)
{
    m_contentHeight = height;
    setNeedsLayout();
}

// Uses the same content height as layoutSubviews(), so the avatar follows the cover and not the
// taller view. On the phone the side is 44 + 2 * 4 = 52; over a cover of 90 by 140 the avatar
// stands at x = 90 - 52 = 38 and y = 140 + 26 - 52 = 114.
QRectF MZRBooksellerCellView::booksellerImageFrame() const
{
    const double side = m_booksellerIconWidth + 2 * m_avatarPadding;
    const double height = m_contentHeight > 0 ? m_contentHeight : bounds().height();
    const QSizeF cover(bounds().width(), height - metadataViewSize().height());
    return QRectF(cover.width() - m_avatarRightInset - side, cover.height() + m_avatarDrop - side, side, side);
}

void MZRBooksellerCellView::updateSubviews()
{
    MZRBookShopArticleView::updateSubviews();
    // The base's constructor refreshes before the avatar exists.
    if (!m_booksellerImageView)
        return;
    const std::shared_ptr<MZRArticleReview> shown = review();
    const int stars = reviewStars(shown);
    ratingBar()->setRatingValue(stars);
    ratingBar()->setHidden(stars == 0);

    // Stays empty without a reviewer, which clears the name of the review shown before.
    platform::ui::AttributedString name;
    const std::shared_ptr<MZRReviewer> reviewer = shown ? shown->reviewer() : nullptr;
    if (reviewer) {
        if (platform::Device::isPad()) {
            name.append(gvk_attributedStringWithFontName(platform::localizedString(QStringLiteral("generic_by")),
                                                         QStringLiteral("FRePr")));
            name.append(QStringLiteral(" "));
        }
        name.append(gvk_attributedStringWithFontName(reviewer->name(), QStringLiteral("FBhN")));
    }
    m_booksellerNameLabel->setAttributedText(name);

    // An article without reviews has no date to show.
    m_booksellerDateLabel->setText(shown && shown->date().isValid()
                                       ? QStringLiteral("%1 %2").arg(platform::localizedString(QStringLiteral("generic_date_on")),
                                                                     mzr_dateString(shown->date()))
                                       : QString());

    // The default picture replaces the former reviewer's at once; it stays if there is no reviewer
    // or no portrait arrives.
    m_booksellerImageView->booksellerIcon()->setImage(Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    loadReviewerImage();
    setNeedsLayout();
}

// The callback holds the reviewer, so the object lives until the answer and the pointer comparison
// cannot match a different one at a reused address. The view is held weakly and may be gone by
// then.
void MZRBooksellerCellView::loadReviewerImage()
{
    const std::shared_ptr<MZRArticleReview> shown = review();
    const std::shared_ptr<MZRReviewer> asked = shown ? shown->reviewer() : nullptr;
    if (!asked)
        return;
    QPointer<MZRBooksellerCellView> self(this);
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
        *asked, nullptr, [self, asked](const Image& image, const platform::Error&) {
            // The view may show another review by now: only the very reviewer asked for.
            if (!self || image.isNull())
                return;
            const std::shared_ptr<MZRArticleReview> now = self->review();
            if (!now || now->reviewer() != asked)
                return;
            self->m_booksellerImageView->booksellerIcon()->setImage(image);
        });
}

// The article is the one shown at the moment of the tap and may be null. Without a delegate the
// tap has no effect.
void MZRBooksellerCellView::booksellerIconView(MZRBooksellerIconView& iconView, platform::ui::Button* button)
{
    (void)iconView;
    if (m_delegate)
        m_delegate->booksellerCellView(*this, article(), button);
}

// The base lays out first, as the frames set below replace its own. The order below is fixed too:
// the text area hangs on the cover's bottom, the name on the bar's and the date on the name's.
void MZRBooksellerCellView::layoutSubviews()
{
    MZRBookShopArticleView::layoutSubviews();
    const double height = m_contentHeight > 0 ? m_contentHeight : bounds().height();
    const QSizeF metadata = metadataViewSize();
    coverViewContainer()->setFrame(QRectF(0, 0, bounds().width(), height - metadata.height()));
    coverImageView()->setFrame(coverViewContainer()->bounds());
    // A cell that hosts the avatar places it itself.
    if (m_booksellerImageView->superview() == this)
        m_booksellerImageView->setFrame(booksellerImageFrame());

    // The texts may run into the room below the content height.
    metaDataViewContainer()->setFrame(QRectF(0, coverViewContainer()->frame().bottom(), metadata.width(),
                                             std::max(metadata.height(), bounds().height() - coverViewContainer()->frame().bottom())));

    // With a content height of 200 in a view 220 tall, a text area of 60 leaves a cover of 140,
    // and the container gets max(60, 220 - 140) = 80.
    const QSizeF room = metaDataViewContainer()->bounds().size();
    // Two lines at most (each as high as the text on one line); the rest is cut.
    const QSizeF nameFit = MZRUtils::sizeForLabel(*m_booksellerNameLabel, room);
    // Doubled before rounding up: a line of 13.2 gives 27, not 28.
    const double twoLines =
        std::ceil(2 * m_booksellerNameLabel->sizeForAttributedText(m_booksellerNameLabel->attributedText()).height());
    const QSizeF nameSize(std::min(nameFit.width(), room.width()), std::min(nameFit.height(), twoLines));
    // One line, cut at the end where the view is narrow.
    const QSizeF dateFit = m_booksellerDateLabel->sizeThatFits(QSizeF(0, 0));
    const QSizeF dateSize(std::min(dateFit.width(), room.width()), dateFit.height());

    ratingBar()->sizeToFit();
    const QSizeF bar = ratingBar()->bounds().size();
    // A bar 10 high on the phone starts at 10 / 2 + 8 = 13 and ends at 23. With the spacing of 10
    // the name starts at 33, and after a name of 27 the date starts at 60, which is why a text
    // area of 60 needs the extra room below.
    const double barTop = bar.height() / 2 + (platform::Device::isPad() ? 6 : 8);
    ratingBar()->setFrame(QRectF(QPointF(0, barTop), bar));
    ratingBar()->setHidden(ratingBar()->ratingValue() == 0);

    // Measured from the bar's frame even while the bar is hidden, so the name does not move up
    // into its place. Rounding down puts the text on a whole point.
    m_booksellerNameLabel->setFrame(
        QRectF(0, std::floor(ratingBar()->frame().bottom() + metadataSpacing()), nameSize.width(), nameSize.height()));
    // Follows the name's real height, so the date moves up under a name of one line.
    m_booksellerDateLabel->setFrame(QRectF(QPointF(0, m_booksellerNameLabel->frame().bottom()), dateSize));
}
