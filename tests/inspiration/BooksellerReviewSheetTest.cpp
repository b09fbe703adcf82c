// The sheet that shows one bookseller review in full.

#include "InstalledTheme.h"
#include "TestSupport.h"

#include "GVKTheming.h"
#include "MZRArticleReview.h"
#include "MZRAttributedTextLabel.h"
#include "MZRAutoLayoutLabel.h"
#include "MZRBooksellerReviewViewController.h"
#include "MZRDisplayDateFormat.h"
#include "MZRRatingBar.h"

#include "ui/View.h"

#include <QJsonObject>

#include <cmath>

namespace {

// Takes the rating in stars and stores it times ten, so 3 becomes 30 in the record and comes back
// as ratingValue 3. The fixed creation stamp gives the sheet a date to show.
std::shared_ptr<MZRArticleReview> review(const QString& title, int rating, const QString& text)
{
    return MZRArticleReview::mzr_objectWithJSONDictionary(
        QJsonObject{{"titel", title}, {"text", text}, {"bewertung", rating * 10}, {"angelegtAm", qint64(1714521600000)}});
}

class BooksellerReviewSheetTest : public ::testing::Test {
protected:
    InstalledTheme theme;
};

TEST_F(BooksellerReviewSheetTest, TheTitleWrapsAtTheSheetWidthLessSixteen)
{
    // Long enough to need a second line even at 540, the wider of the two widths.
    const QString title = QStringLiteral("Eine Familie, ein See und drei Generationen: leise, klug und voller Wärme erzählt");
    for (const double width : {320.0, 540.0}) {
        SCOPED_TRACE(width);
        MZRBooksellerReviewViewController sheet(review(title, 3, QStringLiteral("Text")));
        sheet.view()->setFrame(QRectF(0, 0, width, 600));
        // Forces the layout now, since the label's wrap width and frame are read straight
        // afterwards without an event loop.
        sheet.view()->layoutIfNeeded();
        MZRAutoLayoutLabel* label = sheet.titleLabel();
        EXPECT_EQ(label->text(), title);
        // The margin is 8 on each side: a sheet 320 wide gives 304 for the text, and the label
        // must end by 312.
        EXPECT_EQ(label->preferredMaxLayoutWidth(), width - 16);
        EXPECT_LE(label->frame().right(), width - 8);
        // Measured with practically unlimited width, so nothing wraps. Rounding up keeps a
        // one-line frame with a rounded height from passing as two lines.
        const double oneLine = std::ceil(label->sizeThatFits(QSizeF(1e6, 0)).height());
        EXPECT_GT(label->frame().height(), oneLine) << "the long title takes more than one line";
    }
}

TEST_F(BooksellerReviewSheetTest, StarsDateAndTheWholeTextInItsFontClass)
{
    // One unbroken run of 600 letters, so the text offers no spaces to wrap at.
    const QString text = QString(600, u'w');
    MZRBooksellerReviewViewController sheet(review(QStringLiteral("Kurz"), 3, text));
    sheet.view()->setFrame(QRectF(0, 0, 540, 600));
    sheet.view()->layoutIfNeeded();
    MZRRatingBar* stars = sheet.ratingBar();
    EXPECT_EQ(stars->ratingValue(), 3);
    EXPECT_EQ(stars->fullStarImageName(), "IcnStarRatingYes");
    EXPECT_EQ(stars->emptyStarImageName(), "IcnStarRatingNo");
    // Only the end is compared, because words may stand before the date. The expected text comes
    // from the review's own date, which avoids a hard-coded format.
    EXPECT_TRUE(sheet.dateLabel()->text().endsWith(mzr_dateString(sheet.review()->date())));
    EXPECT_EQ(sheet.reviewTextLabel()->attributedText().string(), text);
    EXPECT_FALSE(fontClass(*sheet.reviewTextLabel()).isEmpty());
    EXPECT_FALSE(sheet.reviewTextLabel()->isTruncated()) << "the whole text shows";

    // A review without its date shows no date line, not a bare "am".
    MZRBooksellerReviewViewController undated(
        MZRArticleReview::mzr_objectWithJSONDictionary(QJsonObject{{"titel", "Kurz"}, {"text", "Text"}, {"bewertung", 30}}));
    undated.view()->setFrame(QRectF(0, 0, 540, 600));
    undated.view()->layoutIfNeeded();
    EXPECT_TRUE(undated.dateLabel()->text().isEmpty());
}

} // namespace
