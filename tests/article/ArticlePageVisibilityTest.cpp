/*
 * Checks which parts of the article page show for a given article, and with which texts and
 * spacings, without running a load. pageWith() puts a page on the stack, hands it an article and
 * marks the record as full or not; tests of texts and reviews then also call
 * successfullyLoadedFullMetaData(), the step a real load would end with. Articles come from JSON
 * written in the test or from the backend's data files. Tests that open several pages pop each
 * one, so that they do not pile up on the stack. The last test checks the timing of the button
 * pulse by advancing the virtual clock.
 */
#include "ArticlePageFixture.h"

#include "MZRArticleDetailViewController.h"
#include "MZRArticleReview.h"

#include "foundation/LocalizedStrings.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace articletest;

namespace {

// Whether a review is a bookseller's is decided by the flag in the reviewer's profile. The two
// kinds get different ids, 1 and 2, so they count as two reviews.
std::shared_ptr<MZRArticleReview> review(bool bookseller)
{
    const QJsonObject record{{"identNr", bookseller ? 1 : 2},
                             {"titel", "Schön"},
                             {"text", "Gern gelesen."},
                             {"bewertung", 40},
                             {"bewerterProfil", QJsonObject{{"identNr", 7}, {"name", "Lesefuchs"}, {"buchHaendler", bookseller}}}};
    return MZRArticleReview::mzr_objectWithJSONDictionary(record);
}

// A page whose view has loaded without starting a load, given the article as if its
// full record had just come.
class ArticlePageRules : public ArticlePageTest {
protected:
    MZRArticleDetailBaseViewController* pageWith(const std::shared_ptr<MZRShopArticle>& article, bool fullRecord = true)
    {
        auto* page = MZRArticleDetailBaseViewController::articleDetailViewControllerWithArticle(nullptr, 0);
        navigation->pushViewController(page, false);
        window.layoutIfNeeded();
        page->setArticle(article);
        // Has to be set before updateViewVisibilities(), which leaves the components as they are
        // while the full record is missing.
        page->helper()->setHasFullMetaData(fullRecord);
        page->updateViewVisibilities();
        return page;
    }
};

// One row of the table below. The positions in hidden have to match the order of the component
// array in the test, since both are read with the same index.
struct VisibilityCase {
    const char* name;
    const char* record;
    // The components as hidden (1) or shown (0): format, rating, description, online line,
    // store availability, download block, its inner line, loyalty points.
    std::array<int, 8> hidden;
};

// Some rows differ in little more than the code, which shows what it decides. For an e-book, K
// hides the online line and N shows it, so the fourth value goes from 1 to 0. For a book, V hides
// the store availability and K shows it, so the fifth does. The toy's rating of 4 and its
// description of mere white space hide both of those components.
TEST_F(ArticlePageRules, ComponentsCollapseByTheArticlesShopTypeAndCodes)
{
    // Codes are the model's: K 1, V 2 (pre-order), N 3, G 4.
    const VisibilityCase cases[] = {
        {"audio-book download in the subscription",
         R"({"artikelId":1,"shop":{"identNr":4,"text":"audioBookDownloads"},"caprate":true,"meldeschluessel":{"kaufbar":"K"},
             "bewertungsStatistik":{"durchschnittsbewertung":40},"beschreibung":{"text":"Gelesen."}})",
         {1, 0, 0, 1, 1, 0, 1, 1}},
        {"book to pre-order",
         R"({"artikelId":2,"shop":{"identNr":1,"text":"books"},"meldeschluessel":{"kaufbar":"V"},
             "bewertungsStatistik":{"durchschnittsbewertung":40},"beschreibung":{"text":"Ein Roman."}})",
         {0, 0, 0, 0, 1, 1, 0, 0}},
        {"book in stock",
         R"({"artikelId":3,"shop":{"identNr":1,"text":"books"},"meldeschluessel":{"kaufbar":"K"},
             "bewertungsStatistik":{"durchschnittsbewertung":40},"beschreibung":{"text":"Ein Roman."}})",
         {0, 0, 0, 0, 0, 1, 0, 0}},
        {"e-book K",
         R"({"artikelId":4,"shop":{"identNr":2,"text":"ebooks"},"meldeschluessel":{"kaufbar":"K"},
             "bewertungsStatistik":{"durchschnittsbewertung":40},"beschreibung":{"text":"Ein Roman."}})",
         {0, 0, 0, 1, 1, 1, 0, 0}},
        {"e-book N",
         R"({"artikelId":5,"shop":{"identNr":2,"text":"ebooks"},"meldeschluessel":{"kaufbar":"N"},
             "bewertungsStatistik":{"durchschnittsbewertung":40},"beschreibung":{"text":"Ein Roman."}})",
         {0, 0, 0, 0, 1, 1, 0, 0}},
        {"toy rated below one star with a blank description",
         R"({"artikelId":6,"shop":{"identNr":6,"text":"toys"},"meldeschluessel":{"kaufbar":"K"},
             "bewertungsStatistik":{"durchschnittsbewertung":4},"beschreibung":{"text":" \n"}})",
         {1, 1, 1, 0, 1, 1, 0, 0}},
    };
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = pageWith(articleFromJSON(c.record));
        // Same order as the values in hidden; a component added or moved here needs its value
        // moved in each row.
        const MZRArticleDetailComponentView* components[] = {
            page->formatComponentView(),
            page->ratingComponentView(),
            page->descriptionComponentView(),
            page->onlineAvailabilityComponentView(),
            page->storeAvailabilityComponentView(),
            page->audioBookDownloadComponentView(),
            page->audioBookDownloadAvailabilityComponentView(),
            page->paybackComponentView(),
        };
        for (size_t i = 0; i < std::size(components); ++i)
            EXPECT_EQ(components[i]->isHidden(), c.hidden[i] == 1) << components[i]->accessibilityIdentifier().toStdString();
        // The inner line of a download keeps its state while the block around it is hidden.
        if (page->audioBookDownloadComponentView()->isHidden()) {
            EXPECT_FALSE(page->audioBookDownloadAvailabilityComponentView()->componentViewHidden());
        }
        navigation->popViewController(false);
    }
}

TEST_F(ArticlePageRules, BeforeTheFullRecordNothingChanges)
{
    // With a full record, the toy in the table above hides five components. Here the record is
    // marked as missing, so all of them have to stay visible.
    auto* page = pageWith(articleFromJSON(R"({"artikelId":7,"shop":{"identNr":6,"text":"toys"}})"), false);
    for (const MZRArticleDetailComponentView* component : page->componentViews())
        EXPECT_FALSE(component->isHidden()) << component->accessibilityIdentifier().toStdString();
}

TEST_F(ArticlePageRules, ReviewSectionsFollowTheReviews)
{
    struct Case {
        const char* name;
        std::vector<bool> reviews; // bookseller?
        bool heading;
        const char* buttonKey;
        double booksellerBottom;
    };
    // A bookseller's review alone brings no heading for customer reviews, but it does count as a
    // review: the button no longer offers to write the first one, and the bookseller section gets
    // its bottom space of 25.
    const Case cases[] = {
        {"no review at all", {}, false, "webshop_detail_write_first_review_button", 0},
        {"a bookseller's review only", {true}, false, "webshop_detail_write_review_button", 25},
        {"a customer's review", {false}, true, "webshop_detail_write_review_button", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto article = articleFromJSON(R"({"artikelId":8,"shop":{"identNr":1,"text":"books"}})");
        std::vector<std::shared_ptr<MZRArticleReview>> reviews;
        for (bool bookseller : c.reviews)
            reviews.push_back(review(bookseller));
        // The reviews are set before the page gets the article, so the page sees them from the
        // start.
        article->setReviews(reviews);
        auto* page = pageWith(article);
        page->successfullyLoadedFullMetaData();
        EXPECT_EQ(page->customerReviewsTitleLabel()->text().isEmpty(), !c.heading);
        EXPECT_EQ(page->customerReviewsVerticalSpaceConstraint()->constant(), c.heading ? 25.0 : 0.0);
        EXPECT_TRUE(page->customerReviewsSeparatorView()->isHidden())
            << "no list that can load more bookseller reviews stands above them";
        EXPECT_EQ(page->writeReviewButton()->titleForState(platform::ui::Button::Normal),
                  platform::localizedString(QString::fromLatin1(c.buttonKey)));
        EXPECT_EQ(page->booksellerReviewsBottomSpaceConstraint()->constant(), c.booksellerBottom);
        navigation->popViewController(false);
    }
}

TEST_F(ArticlePageRules, TheVatNoteGoesByShopTypeWithTheStrikePriceReasonAfterABlankLine)
{
    // E-books and audio-book downloads share one text, books have their own, and the other types
    // listed, including no type at all, get the extended one.
    const std::pair<MZRShopType, const char*> keys[] = {
        {MZRShopTypeEBooks, "article_detail_vat_info"},          {MZRShopTypeAudioBookDownloads, "article_detail_vat_info"},
        {MZRShopTypeBooks, "article_detail_vat_info2"},          {MZRShopTypeNone, "article_detail_extended_vat_info"},
        {MZRShopTypeAudioBooks, "article_detail_extended_vat_info"}, {MZRShopTypeMusic, "article_detail_extended_vat_info"},
    };
    for (const auto& [type, key] : keys)
        EXPECT_EQ(MZRArticleDetailBaseViewController::vatInfoKeyForShopType(type), QString::fromLatin1(key)) << type;

    auto* page = pageWith(fixtureArticle(1101));
    page->successfullyLoadedFullMetaData();
    // Article 1101 is a book with a reason for its strike price, so the label holds the text for
    // books, two line breaks, and then the reason.
    EXPECT_EQ(page->vatInfoLabel()->text(), platform::localizedString(QStringLiteral("article_detail_vat_info2"))
                                                + QStringLiteral("\n\nFrüherer gebundener Ladenpreis"));
}

// The section's spacings and separator are already right after pageWith(); the step at the end of
// a load is not needed for them.
TEST_F(ArticlePageRules, AudioSamplesOpenTheirSectionWithItsSpacings)
{
    auto* withSamples = pageWith(fixtureArticle(2101));
    EXPECT_EQ(withSamples->audioSamplesTopSpaceConstraint()->constant(), 25.0);
    EXPECT_EQ(withSamples->audioSamplesBottomSpaceConstraint()->constant(), 25.0);
    EXPECT_FALSE(withSamples->audioSamplesSeparatorView()->isHidden());
    navigation->popViewController(false);
    auto* without = pageWith(fixtureArticle(1103));
    EXPECT_EQ(without->audioSamplesTopSpaceConstraint()->constant(), 0.0);
    EXPECT_TRUE(without->audioSamplesSeparatorView()->isHidden());
}

// The pulse runs half a second after the set-up on the buttons shown then, on the pages
// still on screen: the page below pulses, the one closed within the delay does not,
// whether it is gone by then or still held.
TEST_F(ArticlePageRules, TheFlashSkipsAPageClosedWithinTheDelay)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "closed and held" : "closed and gone");
        auto* below = pageWith(fixtureArticle(1101));
        below->successfullyLoadedFullMetaData();
        QPointer<MZRArticleDetailBaseViewController> closed = pageWith(fixtureArticle(1101));
        closed->successfullyLoadedFullMetaData();
        navigation->popViewController(false);
        // Without a parent the popped page survives the events run below, and the test owns it
        // from here on. This has to happen before those events, which otherwise destroy the page.
        if (held)
            closed->setParent(nullptr);
        window.layoutIfNeeded();
        // The popped page goes away here if nobody holds it. The virtual clock has not moved yet,
        // so this still falls within the delay of the pulse.
        testsupport::drainEvents();
        ASSERT_EQ(closed.isNull(), !held);
        const auto width = [](MZRArticleDetailBaseViewController* page) { return page->nextGraphButton()->frame().width(); };
        const double rest = width(below);
        // With a width of zero, the comparison with 1.3 times the width would hold even if nothing
        // pulsed.
        ASSERT_GT(rest, 0);
        double widestBelow = 0;
        double widestClosed = 0;
        // 40 steps of 0.025 make one second: half of it for the delay, the rest for the pulse. The
        // button grows and shrinks again, so the widest frame of all steps is kept rather than the
        // last.
        for (int step = 0; step < 40; ++step) {
            home.clock().advance(0.025);
            testsupport::drainEvents();
            widestBelow = std::max(widestBelow, width(below));
            if (closed)
                widestClosed = std::max(widestClosed, width(closed));
        }
        EXPECT_NEAR(widestBelow, rest * 1.3, 0.01) << "the flash ran";
        // Only a held page has a width to compare; for one that is gone, widestClosed stays 0.
        // Both pages show the same article, so the width at rest is the same.
        if (held) {
            EXPECT_EQ(widestClosed, rest);
        }
        // Frees the held page, which has no parent to do it. For the page already gone the pointer
        // is null, and deleting null does nothing.
        delete closed.data();
        navigation->popViewController(false);
        settle();
    }
}

} // namespace
