// The bookseller review cell: the avatar over the cover's corner, its texts, touches on
// the avatar wherever it hangs, and portraits that come late.

#include "ServiceTestSupport.h"

#include "InstalledTheme.h"

#include "MZRArticleReview.h"
#include "MZRAttributedTextLabel.h"
#include "MZRBooksellerCellView.h"
#include "MZRBooksellerCollectionViewCell.h"
#include "MZRImageManager.h"
#include "MZRRatingBar.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using platform::Device;
using platform::ui::Label;
using servicetest::ServiceTest;

namespace {

// Without a picture name the reviewer has no portrait, and a cell showing them stays with the
// default icon.
std::shared_ptr<MZRReviewer> reviewer(qint64 id, const QString& name, const QString& picture = {})
{
    auto made = std::make_shared<MZRReviewer>();
    made->setReviewerId(id);
    made->setName(name);
    made->setProfilImageUrl(picture);
    return made;
}

// Makes an article with exactly one review, the one whose reviewer, stars and date the cell shows.
// The remaining article fields are left empty.
std::shared_ptr<MZRShopArticle> reviewed(qint64 articleId, const std::shared_ptr<MZRReviewer>& by, int stars = 4)
{
    auto article = MZRShopArticle::createWithArticleId(articleId, {}, {}, {});
    auto review = std::make_shared<MZRArticleReview>();
    review->setReviewer(by);
    review->setRating(stars);
    // A fixed date keeps the date text, and so the width it needs, the same on whatever day the
    // tests run.
    review->setDate(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
    article->setReviews({review});
    return article;
}

// Notes each tap that the cell view reports, with the article and the button it came from. The
// view holds it as a plain delegate pointer, so it has to be detached before it goes out of scope.
class Recorder : public MZRBooksellerCellViewDelegate {
public:
    void booksellerCellView(MZRBooksellerCellView&, const std::shared_ptr<MZRShopArticle>& article,
                            platform::ui::Button* button) override
    {
        articles.push_back(article);
        buttons.push_back(button);
    }
    std::vector<std::shared_ptr<MZRShopArticle>> articles;
    std::vector<platform::ui::Button*> buttons;
};

class BooksellerCells : public ServiceTest {
protected:
    InstalledTheme theme;
};

TEST_F(BooksellerCells, TheAvatarHangsOverTheCoverAndTheCellMakesRoomOnThePhone)
{
    // Expected measures per device, in points. With a side of 52 and a drop of 26 the phone's
    // avatar hangs half below the cover, while on the tablet 38 of its 64 points still overlap it.
    // The cell is 20 points higher than a plain book cell on the phone and just as high on the
    // tablet.
    const struct {
        Device::Idiom idiom;
        double side, padding, drop, rightInset, extraHeight;
        bool byPrefix;
    } cases[] = {
        {Device::Idiom::Phone, 52, 4, 26, 0, 20, false},
        {Device::Idiom::Pad, 64, 0, 26, 6, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idiom == Device::Idiom::Pad ? "tablet" : "phone");
        // Must come before the size is asked for and the cell is made, as both depend on the kind
        // of device.
        testsupport::IdiomScope idiom(c.idiom);
        const QSizeF size = MZRBooksellerCollectionViewCell::defaultCellSize();
        EXPECT_DOUBLE_EQ(size.height() - MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeBooks).height(),
                         c.extraHeight);
        MZRBooksellerCollectionViewCell cell(QRectF(QPointF(), size));
        MZRBooksellerCellView* view = cell.booksellerView();
        view->setArticle(reviewed(1001, reviewer(77, QStringLiteral("Petra Sommerfeld"))));
        // Frames are valid only after a layout pass, so one follows every change of article before
        // anything is measured.
        cell.layoutIfNeeded();

        MZRBooksellerIconView* avatar = view->booksellerImageView();
        EXPECT_EQ(avatar->frame().size(), QSizeF(c.side, c.side));
        EXPECT_DOUBLE_EQ(avatar->padding(), c.padding);
        // The cover lies deeper in the view tree, so its corner is converted to the cell's
        // coordinates before its edges are compared with the avatar's.
        const QRectF cover(view->convertPointToView(view->coverViewContainer()->frame().topLeft(), &cell),
                           view->coverViewContainer()->frame().size());
        EXPECT_DOUBLE_EQ(avatar->frame().bottom() - cover.bottom(), c.drop);
        EXPECT_DOUBLE_EQ(cover.right() - avatar->frame().right(), c.rightInset);
        EXPECT_DOUBLE_EQ(view->metadataViewSize().height(), 60);

        // The name: "by" on the tablet only, two lines at most.
        const QString by = platform::localizedString(QStringLiteral("generic_by")) + QStringLiteral(" ");
        // The prefix includes the space after it. On the phone the label holds the bare name.
        EXPECT_EQ(view->booksellerNameLabel()->attributedText().string(),
                  (c.byPrefix ? by : QString()) + QStringLiteral("Petra Sommerfeld"));
        EXPECT_EQ(view->booksellerNameLabel()->numberOfLines(), 2);
        EXPECT_TRUE(view->booksellerDateLabel()->text().startsWith(platform::localizedString(QStringLiteral("generic_date_on"))));
        // A usual name and the date are shown whole, even in the phone's 90 points: no
        // word sticks out of the name's lines, and the date shrinks to fit rather than lose
        // its year.
        const auto* nameLabel = view->booksellerNameLabel();
        // Asks what the name needs at the label's present width; a result wider than the label
        // means that a single word did not fit on a line.
        const QSizeF nameNeeds = nameLabel->sizeThatFits(QSizeF(nameLabel->frame().width(), 0));
        EXPECT_LE(nameNeeds.width(), nameLabel->frame().width());
        EXPECT_LE(nameNeeds.height(), nameLabel->frame().height() + 0.5);
        const Label* dateLabel = view->booksellerDateLabel();
        // The date's natural width times the scale the label would apply must fit the label. A
        // text of 120 points in a label of 90, for example, needs a scale of about 0.75. Half a
        // point of slack allows for rounding.
        EXPECT_LE(dateLabel->sizeThatFits(QSizeF(0, 0)).width() * dateLabel->fontScaleForWidth(dateLabel->frame().width()),
                  dateLabel->frame().width() + 0.5)
            << dateLabel->text().toStdString();

        // A long name takes two lines, and the date under it still lies inside the view
        // and the cell (a widget's edge cuts what lies past it).
        view->setArticle(reviewed(1002, reviewer(79, QStringLiteral("Dr. Annemarie Wilhelmine von Hohenstein-Grünberg"))));
        cell.layoutIfNeeded();
        // The height of the long name on one line is the measure for the next check: the label
        // must be twice as high, give or take a point.
        const double oneLine = view->booksellerNameLabel()
                                   ->sizeForAttributedText(view->booksellerNameLabel()->attributedText())
                                   .height();
        EXPECT_NEAR(view->booksellerNameLabel()->frame().height(), 2 * oneLine, 1.0);
        const QRectF date(view->booksellerDateLabel()->convertPointToView(QPointF(), &cell),
                          view->booksellerDateLabel()->bounds().size());
        // A label squeezed to no height would pass the two checks below, so it is ruled out first.
        EXPECT_GT(date.height(), 0);
        EXPECT_LE(date.bottom(), cell.bounds().bottom());
        EXPECT_LE(date.bottom(), view->frame().bottom());

        // A name longer than two lines ends in "…" where its second line is full.
        view->setArticle(reviewed(1003, reviewer(80, QStringLiteral("Dr. Annemarie Wilhelmine Friederike von "
                                                                    "Hohenstein-Grünberg zu Lichtenfels"))));
        cell.layoutIfNeeded();
        // Reads the text as displayed after shortening; the text that was set still holds the full
        // name. It is the same label object as before, as a new article does not replace it.
        const platform::ui::AttributedString shown = nameLabel->displayedAttributedText();
        EXPECT_TRUE(shown.string().endsWith(QStringLiteral("\u2026")))
            << shown.string().toStdString();
        EXPECT_FALSE(shown.string().contains(QStringLiteral("Lichtenfels"))) << shown.string().toStdString();
        // The shortened text, ellipsis included, must itself fit the label at its width; otherwise
        // its last line would be cut off.
        EXPECT_LE(platform::ui::boundingSize(shown, nameLabel->bounds().width()).height(), nameLabel->bounds().height())
            << shown.string().toStdString();
    }
}

TEST_F(BooksellerCells, StarsShowTheReviewsRatingAndNoneHideTheBar)
{
    MZRBooksellerCollectionViewCell cell(QRectF(QPointF(), MZRBooksellerCollectionViewCell::defaultCellSize()));
    MZRBooksellerCellView* view = cell.booksellerView();
    // Its own spacing, not the grid cell's that the base class names alike.
    EXPECT_EQ(view->ratingBar()->starSpacing(), 2.0);
    // Zero is the case that hides the bar; one and five are the ends of the range that shows it.
    // The stars also go into the article id, so each round sets a different article (1001, 1002,
    // 1006).
    for (int stars : {0, 1, 5}) {
        SCOPED_TRACE(stars);
        view->setArticle(reviewed(1001 + stars, reviewer(77, QStringLiteral("Petra")), stars));
        cell.layoutIfNeeded();
        EXPECT_EQ(view->ratingBar()->ratingValue(), stars);
        EXPECT_EQ(view->ratingBar()->isHidden(), stars == 0);
    }
    // An article without reviews: no stars, no name, the default portrait.
    view->setArticle(MZRShopArticle::createWithArticleId(2000, {}, {}, {}));
    // The round before left five stars and a name on the view, so what is checked here has been
    // cleared by this article and was not simply empty from the start.
    cell.layoutIfNeeded();
    EXPECT_TRUE(view->ratingBar()->isHidden());
    EXPECT_TRUE(view->booksellerNameLabel()->attributedText().string().isEmpty());
    EXPECT_EQ(view->booksellerImageView()->booksellerIcon()->image(),
              platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
}

// A cell narrower than its view, as a tight grid gives it: the avatar's right part lies
// past the cell's edge and still takes the tap, unless its button is hidden.
TEST_F(BooksellerCells, TheAvatarTakesTapsBelowTheCoverAndPastTheCellsEdge)
{
    // The surrounding view is larger than the cell, so a tap past the cell's edge still lands on
    // something that can pass it on.
    platform::ui::View container(QRectF(0, 0, 300, 300));
    auto* cell = new MZRBooksellerCollectionViewCell;
    container.addSubview(cell);
    Recorder recorder;
    MZRBooksellerCellView* view = cell->booksellerView();
    view->setDelegate(&recorder);
    const auto article = reviewed(1001, reviewer(77, QStringLiteral("Petra")));
    view->setArticle(article);
    const QSizeF size = MZRBooksellerCollectionViewCell::defaultCellSize();
    // Ten points narrower than the cell's view, which makes the view, and the avatar at its right
    // side, stick out past the frame.
    const QRectF layoutFrame(50, 50, view->frame().width() - 10, size.height());
    cell->placeInLayoutFrame(layoutFrame);
    container.layoutIfNeeded();
    EXPECT_FALSE(cell->overhang().isNull());

    // Avatar and cover are both brought into the container's coordinates, the ones in which the
    // taps are made.
    const QRectF avatar(cell->booksellerProfileButton()->convertPointToView(QPointF(), &container),
                        cell->booksellerProfileButton()->bounds().size());
    const QRectF cover(view->coverViewContainer()->convertPointToView(QPointF(), &container),
                       view->coverViewContainer()->bounds().size());
    // Two points right of the layout frame, at the height of the avatar's centre.
    const QPointF pastTheEdge(layoutFrame.right() + 2, avatar.center().y());
    // Ten points under the cover but still inside the cell's frame, so this point tests the part
    // hanging below, apart from the part sticking out sideways.
    const QPointF belowTheCover(avatar.center().x() - 4, cover.bottom() + 10);
    // If the points missed the avatar or lay on the wrong side of the edge, the taps below would
    // prove nothing, so the geometry is checked first.
    ASSERT_TRUE(avatar.contains(pastTheEdge));
    ASSERT_TRUE(avatar.contains(belowTheCover));
    ASSERT_TRUE(layoutFrame.contains(belowTheCover));
    for (const QPointF& point : {pastTheEdge, belowTheCover}) {
        testsupport::tap(&container, point);
        // The hit test wants the point in the cell's own coordinates. It may return the button or
        // a view inside it; both count as hitting the button.
        platform::ui::View* hit = cell->hitTest(cell->convertPointFromView(point, &container));
        EXPECT_TRUE(hit && (hit == cell->booksellerProfileButton() || cell->booksellerProfileButton()->isAncestorOf(hit)));
    }
    ASSERT_EQ(recorder.articles.size(), 2u);
    EXPECT_EQ(recorder.articles.front(), article);
    EXPECT_EQ(recorder.buttons.front(), cell->booksellerProfileButton());

    // A hidden button widens nothing.
    cell->booksellerProfileButton()->setHidden(true);
    // Placed again so that the overhang is worked out with the button hidden; the one from the
    // first placement was made for a visible button.
    cell->placeInLayoutFrame(layoutFrame);
    container.layoutIfNeeded();
    EXPECT_TRUE(cell->overhang().isNull());
    EXPECT_FALSE(cell->pointInside(cell->convertPointFromView(pastTheEdge, &container)));
    testsupport::tap(&container, pastTheEdge);
    testsupport::tap(&container, belowTheCover);
    // Still the two taps from before: neither of the new ones reached the delegate.
    EXPECT_EQ(recorder.articles.size(), 2u);
    // The recorder is declared after the container and so is destroyed before it. Detaching it
    // keeps the view from holding a pointer to a dead delegate while the container goes.
    view->setDelegate(nullptr);
}

TEST_F(BooksellerCells, APortraitArrivingAfterReuseNeverShows)
{
    MZRBooksellerCollectionViewCell cell(QRectF(QPointF(), MZRBooksellerCollectionViewCell::defaultCellSize()));
    MZRBooksellerCellView* view = cell.booksellerView();
    const platform::ui::Image defaultIcon = platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName);
    // The only reviewer here with a picture. Setting an article by them starts loading it.
    auto first = reviewer(77, QStringLiteral("Petra Sommerfeld"), QStringLiteral("petra-sommerfeld.jpg"));
    view->setArticle(reviewed(1001, first));
    // Reused for a bookseller without portrait before the first portrait came.
    cell.prepareForReuse();
    view->setArticle(reviewed(1002, reviewer(78, QStringLiteral("Jonas Brandt"))));
    // A second request for the same picture serves as the signal that it has arrived. The flag is
    // set for a real image alone, so a failed load ends in a timeout instead of a false pass.
    bool arrived = false;
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
        *first, nullptr, [&](const platform::ui::Image& image, const platform::Error&) { arrived = !image.isNull(); });
    ASSERT_TRUE(runUntil([&] { return arrived; }));
    // Lets callbacks still waiting run, so that a late portrait would have had its chance to reach
    // the reused view.
    settle();
    EXPECT_EQ(view->booksellerImageView()->booksellerIcon()->image(), defaultIcon);

    // The same bookseller's picture does land on a view that still shows them.
    view->setArticle(reviewed(1003, first));
    // The counter-check: the picture can be loaded and shown, so the default icon above was not
    // merely the result of a portrait that never comes.
    EXPECT_TRUE(runUntil([&] { return !(view->booksellerImageView()->booksellerIcon()->image() == defaultIcon); }));
}

} // namespace
