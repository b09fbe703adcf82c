/*
 * Draws the header above a review module in one of two looks: one bookseller with a portrait, or
 * several booksellers with fixed texts and a picture. prepareWithModule picks the look by whether
 * the module names a reviewer, fills the texts and, where there is a reviewer, requests the
 * portrait. The looks differ in fonts, colours, borders and a corner flag, and layoutSubviews
 * turns that flag into the image's corner radius. A generation counter keeps a late portrait off a
 * header that has moved on.
 */
#include "MZRInspirationBooksellerFavoriteSectionHeaderView.h"

#include "GVKTheming.h"
#include "MZRBooksellerIconView.h"
#include "MZRImageManager.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRReviewer.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using platform::ui::Image;

namespace {

constexpr double kVerticalPadding = 6.0;

} // namespace

MZRInspirationBooksellerFavoriteSectionHeaderView* MZRInspirationBooksellerFavoriteSectionHeaderView::headerView()
{
    return new MZRInspirationBooksellerFavoriteSectionHeaderView(QRectF(0, 0, 320, 60));
}

MZRInspirationBooksellerFavoriteSectionHeaderView::MZRInspirationBooksellerFavoriteSectionHeaderView(const QRectF& frame)
    : MZRInspirationSectionHeaderView(frame)
    , m_subtitleLabel(new platform::ui::Label)
{
    m_subtitleLabel->setAccessibilityIdentifier(QStringLiteral("subtitleLabel"));
    addSubview(m_subtitleLabel);
    imageView()->setClipsToBounds(true);
    setDefaultLayout();
}

void MZRInspirationBooksellerFavoriteSectionHeaderView::setHasCircularProfileImage(bool square)
{
    m_hasCircularProfileImage = square;
    // The corner radius is applied in layoutSubviews, so a changed flag needs a new layout pass to
    // show.
    setNeedsLayout();
}

void MZRInspirationBooksellerFavoriteSectionHeaderView::prepareForReuse()
{
    MZRInspirationSectionHeaderView::prepareForReuse();
    m_subtitleLabel->setText(QString());
    // A portrait requested before the reuse now carries an old number and is dropped when it
    // arrives.
    ++m_moduleGeneration;
}

void MZRInspirationBooksellerFavoriteSectionHeaderView::setDefaultLayout()
{
    MZRInspirationSectionHeaderView::setDefaultLayout();
    setClearBackgroundColor(*this);
    setFontClass(*titleLabel(), QStringLiteral("FRbLaDz"));
    if (m_subtitleLabel)
        setFontClass(*m_subtitleLabel, QStringLiteral("FRbLa"));
    setFontClass(*actionButton(), QStringLiteral("FB3"));
    borderTop()->setHidden(false);
    borderBottom()->setHidden(false);
    setHasCircularProfileImage(false);
}

void MZRInspirationBooksellerFavoriteSectionHeaderView::setMixedReviewsLayout()
{
    // The base look is the starting point, not this class's own default. One header can change
    // between both looks, so a font, border or corner flag set in one must be set in the other
    // too, or it would linger.
    MZRInspirationSectionHeaderView::setDefaultLayout();
    setBackgroundColorName(*this, QStringLiteral("CSf2"));
    setFontClass(*titleLabel(), QStringLiteral("FStBh1"));
    setFontClass(*m_subtitleLabel, QStringLiteral("FStBh2"));
    setFontClass(*actionButton(), QStringLiteral("FB1"));
    // On the green band the button reads in the texts' white, not in its class's dark colour.
    setColorName(*actionButton(), QStringLiteral("CT3"));
    borderTop()->setHidden(true);
    borderBottom()->setHidden(true);
    setHasCircularProfileImage(true);
}

void MZRInspirationBooksellerFavoriteSectionHeaderView::prepareWithModule(
    const std::shared_ptr<MZRInspirationModule>& module)
{
    actionButton()->setHidden(false);
    // The cast gives null for another kind of module; texts, picture and generation then stay
    // untouched.
    auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module);
    if (!reviews)
        return;
    // Counted before the looks part ways, so a switch to the mixed look also discards the portrait
    // still on its way for the bookseller shown before.
    const quint64 generation = ++m_moduleGeneration;
    if (reviews->reviewerId().isEmpty()) {
        setMixedReviewsLayout();
        titleLabel()->setText(platform::localizedString(QStringLiteral("inspiration_reviews_header_title_mixed")));
        m_subtitleLabel->setText(platform::localizedString(QStringLiteral("inspiration_reviews_header_subtitle_mixed")));
        imageView()->setContentMode(ContentMode::ScaleAspectFit);
        updateImageViewWithImage(Image::imageNamed(QStringLiteral("favbh_musew")));
        setNeedsLayout();
        return;
    }
    setDefaultLayout();
    titleLabel()->setText(platform::localizedString(QStringLiteral("inspiration_reviews_header_title_bookseller")));
    const std::shared_ptr<MZRReviewer> reviewer = reviews->reviewer();
    const QString name = reviewer ? reviewer->name() : QString();
    // The module's title stands in while the reviewer is not loaded or has no name.
    m_subtitleLabel->setText(name.isEmpty() ? reviews->title() : name);
    imageView()->setContentMode(ContentMode::ScaleAspectFill);
    // The default icon goes in before the portrait is requested, so a header used again does not
    // show the previous bookseller's face meanwhile.
    updateImageViewWithImage(Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    setNeedsLayout();
    if (!reviewer) {
        // The default stands in while the reviewer loads; a load that brought none hides it.
        if (reviews->isReviewerLoadFinished())
            updateImageViewWithImage({});
        return;
    }
    QPointer<MZRInspirationBooksellerFavoriteSectionHeaderView> self(this);
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
        *reviewer, nullptr, [self, generation](const Image& image, const platform::Error&) {
            // No portrait hides the picture; a header given another module since keeps its own.
            if (self && self->m_moduleGeneration == generation)
                self->updateImageViewWithImage(image);
        });
}

double MZRInspirationBooksellerFavoriteSectionHeaderView::heightThatFits(double width) const
{
    // Both labels wrap within the width less the margins: 320 with margins of 10 leaves 300. A
    // width smaller than the margins gives 0, not a negative size.
    const QSizeF room(std::max(0.0, width - 2 * labelMargin()), 0);
    const double texts = std::ceil(titleLabel()->sizeThatFits(room).height())
                         + (m_subtitleLabel->text().isEmpty() ? 0 : std::ceil(m_subtitleLabel->sizeThatFits(room).height()));
    // The base height is the minimum. Texts 20 and 17 high need 20 + 17 + 2 * 6 = 49, which counts
    // only when the base asks for less.
    return std::max(MZRInspirationSectionHeaderView::heightThatFits(width), texts + 2 * kVerticalPadding);
}

void MZRInspirationBooksellerFavoriteSectionHeaderView::layoutSubviews()
{
    // The base pass comes first, as the image's frame and the text area are read right after it.
    MZRInspirationSectionHeaderView::layoutSubviews();
    const double side = imageView()->frame().width();
    // Half the width makes a square image round: a side of 40 gets a radius of 20.
    imageView()->setCornerRadius(m_hasCircularProfileImage ? 0 : side * 0.5);

    // Title over subtitle, both centred as a block.
    const QRectF area = textArea();
    const double title = std::ceil(titleLabel()->sizeThatFits(QSizeF(area.width(), 0)).height());
    const double subtitle =
        m_subtitleLabel->text().isEmpty() ? 0 : std::ceil(m_subtitleLabel->sizeThatFits(QSizeF(area.width(), 0)).height());
    // In an area that starts at 0 and is 60 high, texts of 20 and 17 leave 23, and half of it
    // rounded down puts the title at 11 and the subtitle at 31. An empty subtitle counts as 0,
    // which centres the title alone.
    const double top = std::floor(area.top() + (area.height() - title - subtitle) / 2);
    titleLabel()->setFrame(QRectF(area.left(), top, area.width(), title));
    m_subtitleLabel->setFrame(QRectF(area.left(), top + title, area.width(), subtitle));
}
