#include "ui/StarRatingControl.h"

#include "SyntheticTap.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::ui::Image;
using platform::ui::StarRatingControl;

namespace {

Image star(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    return Image(image);
}

// 200 points wide with 15 on either side: each of the five stars has a share of 34.
struct RatingFixture {
    RatingFixture()
    {
        control.setEmptyImage(star(15));
        control.setFullImage(star(15));
        control.setHorizontalMargin(15);
        control.setEditable(true);
    }
    static double inStar(int index) { return 15 + 34 * index + 5; }
    QList<double> told() const
    {
        QList<double> values;
        for (const QList<QVariant>& call : changes)
            values << call.at(0).toDouble();
        return values;
    }
    StarRatingControl control{QRectF(0, 0, 200, 40)};
    QSignalSpy changes{&control, &StarRatingControl::ratingChanged};
};

} // namespace

// A click sets the stars up to and with the one clicked, the margin before the first
// means none; every change is told once with the new rating, a click on the same star
// again tells nothing.
TEST(StarRatingControl, AClickSetsWholeStarsAndTellsEachChange)
{
    RatingFixture f;
    const struct {
        double x;
        double rating;
    } clicks[] = {{RatingFixture::inStar(2), 3}, {RatingFixture::inStar(2) + 20, 3}, {RatingFixture::inStar(0), 1},
                  {8, 0}, {199, 5}};
    for (const auto& c : clicks) {
        testsupport::tap(&f.control, QPointF(c.x, 20));
        EXPECT_EQ(f.control.rating(), c.rating) << c.x;
    }
    EXPECT_EQ(f.told(), (QList<double>{3, 1, 0, 5}));
}

// Dragging across the stars follows the finger, in both directions.
TEST(StarRatingControl, DraggingAcrossTheStarsFollowsTheFinger)
{
    RatingFixture f;
    testsupport::pressAndRelease(&f.control, QPointF(RatingFixture::inStar(0), 20), QPointF(RatingFixture::inStar(3), 20));
    EXPECT_EQ(f.control.rating(), 4);
    testsupport::pressAndRelease(&f.control, QPointF(RatingFixture::inStar(4), 20), QPointF(2, 20));
    EXPECT_EQ(f.control.rating(), 0);
    EXPECT_EQ(f.told(), (QList<double>{1, 4, 5, 0}));

    // A finger moving on step by step passes every star on its way.
    f.changes.clear();
    f.control.show();
    testsupport::drag(&f.control, QPointF(RatingFixture::inStar(0), 20), QPointF(RatingFixture::inStar(4), 20));
    EXPECT_EQ(f.told(), (QList<double>{1, 2, 3, 4, 5}));
}

// Only an editable control takes touches; a rating set in code is cut to whole stars in
// range and tells no one.
TEST(StarRatingControl, ShowsOnlyUnlessEditableAndTakesCodeQuietly)
{
    RatingFixture f;
    f.control.setEditable(false);
    testsupport::tap(&f.control, QPointF(RatingFixture::inStar(3), 20));
    EXPECT_EQ(f.control.rating(), 0);
    for (const auto& [given, kept] : std::vector<std::pair<double, double>>{{3.7, 3}, {9, 5}, {-2, 0}}) {
        f.control.setRating(given);
        EXPECT_EQ(f.control.rating(), kept) << given;
    }
    EXPECT_EQ(f.changes.count(), 0);
}

// Each star is as large as its share and the height allow, keeping its shape, centred in
// its share.
TEST(StarRatingControl, StarsFillTheirSharesKeepingTheirShape)
{
    RatingFixture f;
    EXPECT_EQ(f.control.starFrame(0), QRectF(15, 3, 34, 34));
    EXPECT_EQ(f.control.starFrame(4), QRectF(15 + 4 * 34, 3, 34, 34));
    f.control.setFrame(QRectF(0, 0, 90, 10));
    EXPECT_EQ(f.control.starFrame(0), QRectF(15 + 6 - 5, 0, 10, 10));
    EXPECT_EQ(f.control.sizeThatFits(QSizeF()), QSizeF(5 * 15 + 30, 15));
}
