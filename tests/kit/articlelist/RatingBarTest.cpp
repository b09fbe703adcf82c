/*
 * Checks how a rating bar turns a number into star frames, how it sizes itself and when it draws
 * nothing. Bars of known geometry come from barWithStars, so the expected positions follow from
 * the side and spacing passed in. The frames are read from starsInRect, without any painting. The
 * last test instead reads the size of the images its bar loaded and works out the expected size
 * from that.
 */
#include "MZRRatingBar.h"

#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

using platform::ui::Image;

namespace {

Image starImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::yellow);
    return Image(image);
}

// Images the test makes itself, as no bundle image is at hand.
std::unique_ptr<MZRRatingBar> barWithStars(int side, double spacing)
{
    // The images are set after construction, so they stand whatever the two names load.
    auto bar = std::make_unique<MZRRatingBar>(QStringLiteral("full"), QStringLiteral("empty"), spacing);
    bar->setFullStarImage(starImage(side));
    bar->setEmptyStarImage(starImage(side));
    return bar;
}

struct StarsCase {
    int rating;
    QList<double> fullX;
    QList<double> emptyX;
};

// Stars 10 wide with a spacing of 4 start 14 apart: rating 3 puts full stars at 0, 14 and 28,
// empty ones at 42 and 56. A rating above five is not cut here; 7 gives seven full stars, the last
// at 84, beyond the 66 wide rectangle.
TEST(RatingBar, RatingFillsThatManyStarsThenEmptyOnesUpToFive)
{
    const StarsCase cases[] = {
        {0, {}, {}}, // blank, not five empty stars
        {-1, {}, {}},
        {1, {0}, {14, 28, 42, 56}},
        {3, {0, 14, 28}, {42, 56}},
        {5, {0, 14, 28, 42, 56}, {}},
        {7, {0, 14, 28, 42, 56, 70, 84}, {}},
    };
    auto bar = barWithStars(10, 4);
    for (const StarsCase& c : cases) {
        bar->setRatingValue(c.rating);
        QList<double> fullX, emptyX;
        for (const MZRRatingBar::Star& star : bar->starsInRect(QRectF(0, 0, 66, 10))) {
            (star.full ? fullX : emptyX).append(star.frame.x());
            EXPECT_EQ(star.frame.size(), QSizeF(10, 10));
        }
        EXPECT_EQ(fullX, c.fullX) << "rating " << c.rating;
        EXPECT_EQ(emptyX, c.emptyX) << "rating " << c.rating;
    }
}

// The fraction is dropped and the result kept within 0 to 5, so 3.9 gives 3 and 7 gives 5. The
// limit has to be applied before narrowing to int, as 1e10 and infinity do not fit one.
TEST(RatingBar, ARatingFromAnAnswerGivesTheWholeStarsABarHas)
{
    const std::pair<QVariant, int> cases[] = {
        {QVariant(), 0},         {QStringLiteral("viele"), 0}, {0.9, 0}, {-3, 0},
        {3.9, 3},                {QStringLiteral("4"), 4},     {5, 5},   {7, 5},
        {1e10, 5},               {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 5},
    };
    for (const auto& [rating, stars] : cases)
        EXPECT_EQ(MZRRatingBar::wholeStars(rating), stars) << rating.toString().toStdString();
}

TEST(RatingBar, FitsFiveStarsAndFourGapsAndCentresTheRowInATallerView)
{
    auto bar = barWithStars(10, 4);
    // A size of 1 by 1 cannot pass for the fitted one, 5 * 10 + 4 * 4 = 66 by 10; the origin has
    // to stay.
    bar->setFrame(QRectF(20, 30, 1, 1));
    bar->sizeToFit();
    EXPECT_EQ(bar->frame(), QRectF(20, 30, 66, 10));

    bar->setRatingValue(2);
    const auto stars = bar->starsInRect(QRectF(20, 30, 100, 30));
    ASSERT_EQ(stars.size(), 5);
    // The y is (30 - 10) / 2 = 10.
    EXPECT_EQ(stars.first().frame, QRectF(0, 10, 10, 10)) << "from x 0, not the rectangle's left";
}

TEST(RatingBar, AMissingImageLeavesTheBarBlank)
{
    MZRRatingBar bar(QStringLiteral("no_such_star"), QStringLiteral("no_such_empty_star"), 4);
    bar.setRatingValue(3);
    EXPECT_TRUE(bar.fullStarImage().isNull());
    EXPECT_TRUE(bar.starsInRect(QRectF(0, 0, 66, 10)).isEmpty());

    // One missing image is enough: this bar still has its full star, yet gives no frames at all.
    auto halfMissing = barWithStars(10, 4);
    halfMissing->setEmptyStarImageName(QStringLiteral("no_such_empty_star"));
    halfMissing->setRatingValue(3);
    EXPECT_TRUE(halfMissing->starsInRect(QRectF(0, 0, 66, 10)).isEmpty());
}

// A name equal to the current one leaves the image alone, so an image set by hand survives it. A
// different name drops that image even when nothing can be loaded in its place.
TEST(RatingBar, OnlyANewImageNameLoadsAgain)
{
    auto bar = barWithStars(10, 4);
    const Image own = bar->fullStarImage();
    bar->setFullStarImageName(QStringLiteral("full"));
    EXPECT_EQ(bar->fullStarImage(), own) << "the same name keeps the image it has";

    bar->setFullStarImageName(QStringLiteral("no_such_star"));
    EXPECT_EQ(bar->fullStarImageName(), QStringLiteral("no_such_star"));
    EXPECT_TRUE(bar->fullStarImage().isNull());
}

TEST(RatingBar, BarsFromInterfaceFilesTakeTheDefaults)
{
    MZRRatingBar bar;
    EXPECT_EQ(bar.fullStarImageName(), QStringLiteral("IcnStarRatingYes"));
    EXPECT_EQ(bar.emptyStarImageName(), QStringLiteral("IcnStarRatingNo"));
    EXPECT_EQ(bar.starSpacing(), 4.0);
    EXPECT_EQ(bar.frame(), QRectF());

    // The bundle has both default stars, so such a bar is never blank for want of them.
    ASSERT_FALSE(bar.fullStarImage().isNull());
    ASSERT_FALSE(bar.emptyStarImage().isNull());
    EXPECT_EQ(bar.emptyStarImage().size(), bar.fullStarImage().size());
    bar.setRatingValue(3);
    const QSizeF star = bar.fullStarImage().size();
    bar.sizeToFit();
    EXPECT_EQ(bar.frame().size(), QSizeF(5 * star.width() + 4 * 4, star.height()));
    EXPECT_EQ(bar.starsInRect(bar.bounds()).size(), 5);
}

} // namespace
