// The header of bookseller review modules: the mixed and the bookseller variant, and the
// portrait that comes late.

#include "ServiceTestSupport.h"

#include "GVKTheming.h"
#include "InstalledTheme.h"
#include "MZRBackendService.h"
#include "MZRBooksellerIconView.h"
#include "MZRImageManager.h"
#include "MZRInspirationBooksellerFavoriteSectionHeaderView.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRReviewer.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using platform::ui::Image;
using servicetest::ServiceTest;

namespace {

// Builds a reviews module in one of three states, chosen by the arguments: an empty id for the
// mixed variant, an id without a name for a reviewer not there yet, and an id with a name for a
// loaded one.
std::shared_ptr<MZRInspirationModuleReviews> reviews(const QString& reviewerId, const QString& name = {},
                                                     const QString& picture = {})
{
    auto module = std::make_shared<MZRInspirationModuleReviews>();
    module->setType(MZRInspirationModuleTypeReviews);
    module->setIdentifier(QStringLiteral("modul_reviews"));
    module->setTitle(QStringLiteral("Tipps aus der Filiale"));
    module->setReviewerId(reviewerId);
    // The name decides whether a reviewer is attached, so reviews("77") has an id but no reviewer,
    // and a picture passed without a name would be lost.
    if (!name.isEmpty()) {
        auto reviewer = std::make_shared<MZRReviewer>();
        reviewer->setReviewerId(reviewerId.toLongLong());
        reviewer->setName(name);
        reviewer->setProfilImageUrl(picture);
        module->setReviewer(reviewer);
    }
    return module;
}

QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

class BooksellerSectionHeader : public ServiceTest {
protected:
    InstalledTheme theme;
};

TEST_F(BooksellerSectionHeader, MixedAndBooksellerVariants)
{
    const struct {
        std::shared_ptr<MZRInspirationModuleReviews> module;
        QString title, subtitle, background, titleFont;
        // squarePicture set to true asks for a corner radius of 0, false for half the picture's
        // width; the same value is expected from hasCircularProfileImage().
        bool linesHidden, squarePicture;
    } cases[] = {
        {reviews({}), text("inspiration_reviews_header_title_mixed"), text("inspiration_reviews_header_subtitle_mixed"),
         "CSf2", "FStBh1", true, true},
        {reviews("77", "Petra Sommerfeld", "petra-sommerfeld.jpg"), text("inspiration_reviews_header_title_bookseller"),
         "Petra Sommerfeld", "",
         "FRbLaDz", false, false},
        // Not loaded yet: the module's title stands for the name.
        {reviews("77"), text("inspiration_reviews_header_title_bookseller"), "Tipps aus der Filiale", "", "FRbLaDz",
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitle.toStdString());
        MZRInspirationBooksellerFavoriteSectionHeaderView header(QRectF(0, 0, 375, 60));
        header.prepareForReuse();
        header.prepareWithModule(c.module);
        header.layoutIfNeeded();
        EXPECT_EQ(header.titleLabel()->text(), c.title);
        EXPECT_EQ(header.subtitleLabel()->text(), c.subtitle);
        EXPECT_FALSE(header.actionButton()->isHidden());
        EXPECT_EQ(backgroundColorName(header), c.background);
        EXPECT_EQ(fontClass(*header.titleLabel()), c.titleFont);
        EXPECT_EQ(header.borderTop()->isHidden(), c.linesHidden);
        EXPECT_EQ(header.borderBottom()->isHidden(), c.linesHidden);
        EXPECT_EQ(header.hasCircularProfileImage(), c.squarePicture);
        ASSERT_FALSE(header.imageView()->isHidden());
        const double side = header.imageView()->frame().width();
        // A width of 0 would make side / 2 equal 0 as well, and the round and the square case
        // could no longer be told apart. A picture 40 points wide needs a radius of 20 to be
        // round.
        ASSERT_GT(side, 0);
        EXPECT_DOUBLE_EQ(header.imageView()->cornerRadius(), c.squarePicture ? 0 : side / 2);
        EXPECT_GE(header.heightThatFits(375), MZRInspirationSectionHeaderView::kDefaultHeight);
        // The button reads on the background as the title does.
        if (c.background == "CSf2") {
            EXPECT_EQ(header.actionButton()->tintColor(), header.titleLabel()->textColor());
        }
        // The phone's 375 points show the title and the subtitle whole.
        for (const platform::ui::Label* label : {header.titleLabel(), header.subtitleLabel()})
            EXPECT_LE(label->sizeThatFits(QSizeF(0, 0)).width(), label->frame().width()) << label->text().toStdString();
    }
}

// Walks one header through both outcomes of a loaded reviewer: with a picture name the default
// icon shows first and gives way to the portrait, without one the picture is hidden and its
// spacing drops to 0.
TEST_F(BooksellerSectionHeader, ThePortraitReplacesTheDefaultAndNoneHidesThePicture)
{
    MZRInspirationBooksellerFavoriteSectionHeaderView header(QRectF(0, 0, 375, 60));
    header.prepareWithModule(reviews("77", "Petra Sommerfeld", "petra-sommerfeld.jpg"));
    const Image defaultIcon = Image::imageNamed(MZRBooksellerIconView::kDefaultIconName);
    // This has to be read before runUntil() lets the load finish, since the default icon is just a
    // passing state here.
    EXPECT_EQ(header.imageView()->image(), defaultIcon);
    ASSERT_TRUE(runUntil([&] { return !(header.imageView()->image() == defaultIcon); }));
    EXPECT_FALSE(header.imageView()->isHidden());

    header.prepareForReuse();
    // This reviewer has a name but an empty picture name, unlike reviews("78"), which would count
    // as not loaded and keep the default.
    header.prepareWithModule(reviews("78", "Jonas Brandt"));
    // Nothing visible marks the moment when no portrait comes, so the test lets pending work run
    // out instead of waiting for a change.
    settle();
    EXPECT_TRUE(header.imageView()->isHidden());
    EXPECT_DOUBLE_EQ(header.imageViewHorizontalSpacing(), 0);
}

// The default portrait waits for the reviewer; once its load has ended without one,
// there is no portrait to come.
TEST_F(BooksellerSectionHeader, AReviewerThatDidNotLoadHidesThePicture)
{
    MZRBackendService::installModelProviders();
    auto module = reviews("999");
    MZRInspirationBooksellerFavoriteSectionHeaderView header(QRectF(0, 0, 375, 60));
    header.prepareWithModule(module);
    EXPECT_FALSE(header.imageView()->isHidden()) << "the reviewer may still come";

    bool ended = false;
    module->loadReviewerWithCompletion([&](const auto&, const auto&, const auto&) { ended = true; });
    ASSERT_TRUE(runUntil([&] { return ended; }));
    // Proves that the load ended without a reviewer; with one present the checks below would test
    // another case.
    ASSERT_FALSE(module->reviewer());
    // The same module is prepared a second time; what has changed since the first pass is that its
    // reviewer load has ended.
    header.prepareForReuse();
    header.prepareWithModule(module);
    settle();
    EXPECT_TRUE(header.imageView()->isHidden());
    EXPECT_DOUBLE_EQ(header.imageViewHorizontalSpacing(), 0);
    EXPECT_EQ(header.subtitleLabel()->text(), "Tipps aus der Filiale");
}

// The header starts on bookseller 77 and is reused for a mixed module with no wait in between, so
// the portrait of 77 is still on its way when the second module is shown.
TEST_F(BooksellerSectionHeader, APortraitArrivingAfterAnotherModuleIsDropped)
{
    MZRInspirationBooksellerFavoriteSectionHeaderView header(QRectF(0, 0, 375, 60));
    auto first = reviews("77", "Petra Sommerfeld", "petra-sommerfeld.jpg");
    header.prepareWithModule(first);
    header.prepareForReuse();
    header.prepareWithModule(reviews({}));
    const Image mixed = header.imageView()->image();
    bool arrived = false;
    // The header gives no sign that it dropped a portrait, so a second load of the same picture
    // tells the test that the portrait can be had; settle() then gives the header's own load time
    // to end.
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
        *first->reviewer(), nullptr, [&](const Image& image, const platform::Error&) { arrived = !image.isNull(); });
    ASSERT_TRUE(runUntil([&] { return arrived; }));
    settle();
    EXPECT_EQ(header.imageView()->image(), mixed);
    EXPECT_FALSE(header.imageView()->isHidden());
}

} // namespace
