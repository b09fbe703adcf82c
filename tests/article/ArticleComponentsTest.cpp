/*
 * Feeds articles to the component views of an article page and compares what each view then shows:
 * texts, fonts, hidden flags, constraint heights and measured sizes. An article comes from an
 * inline JSON record or from a numbered fixture and reaches the view through setupWithArticle;
 * anything the view reads at that moment, such as the cart, the idiom or the page's hidden flag,
 * has to be set before that call. Static helpers for points and metadata are also checked without
 * a view. The default cart, the default wish list and the application's mandant are shared state,
 * so a test that changes them must mind what later cases see. The loyalty tests also look at the
 * requests that reached the local backend.
 */
#include "ArticlePageFixture.h"

#include "MZRArticleDetailDescriptionComponentView.h"
#include "MZRArticleDetailFormatComponentView.h"
#include "MZRArticleDetailRatingComponentView.h"
#include "MZRArticleDetailMetaDataComponentView.h"
#include "MZRArticleDetailPayBackComponentView.h"
#include "MZRArticleDetailShoppingCartButtonComponentView.h"
#include "MZRArticleDetailTitleComponentView.h"
#include "MZRArticleDetailUserButtonsComponentView.h"
#include "GVKTheming.h"
#include "MZRMandant.h"
#include "MZRRatingBar.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ColumnView.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace articletest;
using platform::localizedString;

namespace {

// Adds nothing to ArticlePageTest. The type exists because TEST_F takes the suite's name from the
// fixture class.
class ArticleComponents : public ArticlePageTest {};

// Expected texts are built from the string table rather than from literal wording, so a changed
// translation does not break a test. What the tests pin down is which key is used and how the
// pieces are joined.
QString tr(const char* key)
{
    return localizedString(QString::fromLatin1(key));
}

// The kind of article decides who is named and where. A book's authors go into the button, joined
// by ", ". An audio book adds its speakers after the authors, giving "A; <spoken by> S, T", but
// with speakers alone the button stays empty. A film names its performers in the subtitle line and
// drops its own "Drama", even when it has no performers to put there. A toy's maker is not named
// here at all.
TEST_F(ArticleComponents, TheCreatorLineNamesAuthorsSpeakersOrActors)
{
    struct Case {
        const char* name;
        const char* record;
        QString creator; // empty: the button collapses
        // Compared in every case, also when empty: the label must then hold no text. A null
        // QString equals an empty one, so {} is enough.
        QString subtitle;
    };
    const Case cases[] = {
        {"book with two authors",
         R"({"artikelId":1,"shop":{"identNr":1,"text":"books"},"untertitel":"Roman","autor":[{"name":"A"},{"name":"B"}]})",
         "A, B", "Roman"},
        {"book without authors", R"({"artikelId":2,"shop":{"identNr":1,"text":"books"}})", {}, {}},
        {"audio book with speakers",
         R"({"artikelId":3,"shop":{"identNr":3,"text":"audioBooks"},"autor":[{"name":"A"}],"sprecher":[{"name":"S"},{"name":"T"}]})",
         "A; " + tr("article_detail_spoken_by") + " S, T", {}},
        {"audio book with speakers only",
         R"({"artikelId":4,"shop":{"identNr":3,"text":"audioBooks"},"sprecher":[{"name":"S"}]})", {}, {}},
        {"film", R"({"artikelId":5,"shop":{"identNr":5,"text":"movies"},"untertitel":"Drama","darsteller":[{"name":"N"},{"name":"T"}]})",
         {}, tr("generic_with") + " N, T"},
        {"film without actors", R"({"artikelId":6,"shop":{"identNr":5,"text":"movies"},"untertitel":"Drama"})", {}, {}},
        {"toy with a maker", R"({"artikelId":7,"shop":{"identNr":6,"text":"toys"},"autor":[{"name":"A"}]})", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each record, so a text left by the case before cannot make this one pass.
        MZRArticleDetailTitleComponentView title;
        title.setupWithArticle(articleFromJSON(c.record));
        EXPECT_EQ(title.creatorButton()->isHidden(), c.creator.isEmpty());
        if (!c.creator.isEmpty()) {
            EXPECT_EQ(title.creatorButton()->titleForState(platform::ui::Button::Normal), c.creator);
        }
        EXPECT_EQ(title.subtitleLabel()->text(), c.subtitle);
    }
}

// A film's performers stand where the subtitle stands, in the subtitle's face and size
// and the colour "CP", on phone and tablet: no heading above the title.
TEST_F(ArticleComponents, AFilmsPerformerLineTakesTheSubtitlesPlaceAndSize)
{
    for (const auto idiom : {platform::Device::Idiom::Phone, platform::Device::Idiom::Pad}) {
        // Set before the view is built, so that construction and setup both run under this idiom.
        testsupport::IdiomScope scoped(idiom);
        MZRArticleDetailTitleComponentView title;
        title.setupWithArticle(fixtureArticle(4101));
        const platform::ui::Label* line = title.subtitleLabel();
        EXPECT_TRUE(line->text().startsWith(tr("generic_with")));
        // The label's font class still says FH1 while its actual font is that of FH3. The class
        // alone therefore does not tell the size, which is why both are checked.
        EXPECT_EQ(fontClass(*line), QStringLiteral("FH1+CP"));
        EXPECT_EQ(line->font(), gvk_fontWithName(QStringLiteral("FH3")));
        EXPECT_LT(line->font().pointSize(), title.titleLabel()->font().pointSize());
        EXPECT_EQ(line->textColor(), gvk_colorWithName(QStringLiteral("CP")));
    }
}

// The wish list button is expected hidden exactly when the cart button shows, so one of the two is
// visible in each case. Being in the cart changes the title of the "K" book but not that of the
// "V" one, which keeps its pre-order title. The e-book carries "K" like the book in stock and
// still gets the wish list button, together with the note.
TEST_F(ArticleComponents, OneOfCartAndWishListButtonShowsAndDigitalArticlesGetANote)
{
    const QString tenant = MZRMandant::applicationMandant()->name();
    // The name replaces "%@" in the expected e-book note. With an empty name the comparison would
    // no longer show that the name gets into the text.
    ASSERT_FALSE(tenant.isEmpty());
    struct Case {
        const char* name;
        const char* record;
        bool inCart;
        bool cartShown;
        // Looked at only when cartShown is true; the title of a hidden button is left open.
        QString cartTitle;
        QString note;
    };
    const Case cases[] = {
        {"book in stock", R"({"artikelId":11,"shop":{"identNr":1,"text":"books"},"meldeschluessel":{"kaufbar":"K"}})", false,
         true, tr("article_button_add_to_shoppingcart"), {}},
        {"book in the cart", R"({"artikelId":12,"shop":{"identNr":1,"text":"books"},"meldeschluessel":{"kaufbar":"K"}})", true,
         true, tr("article_button_contained_in_shoppingcart"), {}},
        {"pre-order in the cart", R"({"artikelId":13,"shop":{"identNr":1,"text":"books"},"meldeschluessel":{"kaufbar":"V"}})",
         true, true, tr("article_button_add_to_shoppingcart_preorder"), {}},
        {"book out of print", R"({"artikelId":14,"shop":{"identNr":1,"text":"books"},"meldeschluessel":{"kaufbar":"N"}})", false,
         false, {}, {}},
        {"e-book", R"({"artikelId":15,"shop":{"identNr":2,"text":"ebooks"},"meldeschluessel":{"kaufbar":"K"}})", false, false, {},
         tr("article_ebook_note").replace(QStringLiteral("%@"), tenant)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto article = articleFromJSON(c.record);
        // Must come before setupWithArticle, which picks the title. The cart is not emptied
        // between the cases; the records' different ids, 11 to 15, keep one case from affecting
        // the next.
        if (c.inCart)
            MZRArticleList::defaultShoppingCart().addArticle(article);
        MZRArticleDetailShoppingCartButtonComponentView buttons;
        buttons.setupWithArticle(article);
        EXPECT_EQ(buttons.shoppingCartButton()->isHidden(), !c.cartShown);
        EXPECT_EQ(buttons.wishlistButton()->isHidden(), c.cartShown);
        if (c.cartShown) {
            EXPECT_EQ(buttons.shoppingCartButton()->titleForState(platform::ui::Button::Normal), c.cartTitle);
        }
        EXPECT_EQ(buttons.digitalContentNoteLabel()->text(), c.note);
        const double height = buttons.sizeThatFits(QSizeF(340, 0)).height();
        if (c.note.isEmpty()) {
            EXPECT_EQ(height, MZRArticleDetailShoppingCartButtonComponentView::kButtonHeight) << "no note, no gap";
        } else {
            // Strictly greater, because the text of the note needs height of its own on top of the
            // button and the gap.
            EXPECT_GT(height, MZRArticleDetailShoppingCartButtonComponentView::kButtonHeight
                                  + MZRArticleDetailShoppingCartButtonComponentView::kNoteSpacing);
        }
    }
}

// Covers the number format and then the sentence made from an answer. In paybackText the first
// flag stands for a fixed price and leaves out the points to collect; the second puts the two
// parts on separate lines instead of joining them with a bullet.
TEST_F(ArticleComponents, LoyaltyPointsAreGroupedByDotsAndTheFixedPriceCollectsNone)
{
    // A dot goes before each full group of three digits counted from the right: 999 has none, 1234
    // becomes "1.234" and 1234567 gets two.
    const std::pair<qint64, const char*> grouped[] = {{0, "0"}, {999, "999"}, {1234, "1.234"}, {1234567, "1.234.567"}};
    for (const auto& [points, text] : grouped)
        EXPECT_EQ(MZRArticleDetailPayBackComponentView::formattedPoints(points), QString::fromLatin1(text));

    // A total of 1 selects the singular wording and 2000 the plural. The large numbers sit in
    // different fields, 1234 to spend here and 2000 to collect below, so the grouping is checked
    // in both halves of the line.
    const QJsonObject one{{"totalPoints", 1}, {"spendPoints", 1234}};
    const QJsonObject many{{"totalPoints", 2000}, {"spendPoints", 5}};
    const QString cash = tr("article_detail_payback_cash_multi");
    EXPECT_EQ(MZRArticleDetailPayBackComponentView::paybackText(one, false, false),
              "1 " + tr("article_detail_payback_collect_single") + " \u2022 1.234 " + cash);
    EXPECT_EQ(MZRArticleDetailPayBackComponentView::paybackText(many, false, true),
              "2.000 " + tr("article_detail_payback_collect_multi") + "\n5 " + cash);
    // The answer does hold a total of 2000, yet with the fixed price flag set just the part about
    // spending is left.
    EXPECT_EQ(MZRArticleDetailPayBackComponentView::paybackText(many, true, false), "5 " + cash);

    // An answer without its numbers gives no line rather than "0 points".
    const QJsonObject without[] = {
        {},
        {{"totalPoints", QJsonValue::Null}, {"spendPoints", QJsonValue::Null}},
        {{"totalPoints", "12"}, {"spendPoints", "1234"}},
        {{"spendPoints", 5}},
        {{"fehler", "nicht verfügbar"}},
    };
    // Numbers sent as strings do not count: "12" is not read as 12. The answer with spendPoints
    // alone gives nothing here because the total is needed, while the same answer with a fixed
    // price gives a line in the check below.
    for (const QJsonObject& answer : without)
        EXPECT_EQ(MZRArticleDetailPayBackComponentView::paybackText(answer, false, false), QString())
            << QJsonDocument(answer).toJson().toStdString();
    EXPECT_EQ(MZRArticleDetailPayBackComponentView::paybackText({{"spendPoints", 5}}, true, false), "5 " + cash)
        << "a fixed price collects nothing, so needs no total";
}

// A page reused for another article drops the points answer of the one before.
TEST_F(ArticleComponents, ALatePointsAnswerForThePreviousArticleIsDropped)
{
    // The points are asked for in the German shop; under another mandant the view hides and sends
    // nothing, and the waiting below would simply run out.
    ASSERT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier(kMZRMandantDE));
    // Both answers come late, the first one well before the second: the label must never
    // show the first one's points.
    backend.addFault({.path = "/rest/de/payback", .count = 1, .delayMs = 200});
    // Each fault serves one request, so the order matters: the first article's answer takes 200 ms
    // and the second's 1200 ms. That leaves about a second in which a wrongly accepted first
    // answer would stand in the label.
    backend.addFault({.path = "/rest/de/payback", .count = 1, .delayMs = 1200});
    MZRArticleDetailPayBackComponentView points;
    points.setupWithArticle(fixtureArticle(1101)); // 19,99 €: 19 points
    // Follows at once, without waiting, so that the first request is still open when the article
    // changes.
    points.setupWithArticle(fixtureArticle(4101)); // 12,99 €: 12 points
    // Waits for any text rather than for the right one. If the first answer were accepted, its 19
    // points would end this wait early and the next check would catch them.
    ASSERT_TRUE(waitFor([&points] { return !points.paybackLabel()->text().isEmpty(); }));
    EXPECT_TRUE(points.paybackLabel()->text().startsWith(QStringLiteral("12 "))) << points.paybackLabel()->text().toStdString();
    settle();
    EXPECT_TRUE(points.paybackLabel()->text().startsWith(QStringLiteral("12 ")));
    // Two requests show that the first article's points really were asked for. Without this the
    // test would also pass if the first request had never been sent.
    EXPECT_EQ(requestsTo("/rest/de/payback").size(), 2u);
}

// A mandant for another country must leave no trace of the loyalty line: no visible view, no
// height in the column and no request.
TEST_F(ArticleComponents, OutsideTheGermanShopTheLoyaltyLineCollapsesAndAsksNothing)
{
    // The mandant is shared by the whole program and is put back in the last line. The checks in
    // between are EXPECTs, which carry on after a failure; a failing ASSERT would return early and
    // leave the Austrian mandant in place for the tests that follow.
    const auto previous = MZRMandant::applicationMandant();
    MZRMandant::setApplicationMandant(MZRMandant::mzr_objectWithJSONDictionary(
        QJsonObject{{"mandantId", 2}, {"text", "Österreich (Buchwelt)"}, {"country", "AT"}}));
    platform::ui::ColumnView column(QRectF(0, 0, 340, 0));
    auto* points = new MZRArticleDetailPayBackComponentView;
    column.addArrangedView(points, 12, 12);
    points->setupWithArticle(fixtureArticle(1101));
    settle();
    EXPECT_TRUE(points->isHidden());
    // Zero for the column as a whole: the hidden view gives up the spacing around it as well as
    // its own height.
    EXPECT_EQ(column.sizeThatFits(QSizeF(340, 0)).height(), 0);
    // Asked after settle(), so a request sent late would be seen too. Both paths are checked,
    // since the view could ask under the old country or under the new one.
    EXPECT_TRUE(requestsTo("/rest/de/payback").empty() && requestsTo("/rest/at/payback").empty());
    MZRMandant::setApplicationMandant(previous);
}

// A tap on "more" shows the whole text, and the column makes room for it, for this article.
TEST_F(ArticleComponents, OpeningTheMetadataOrTheDescriptionMakesRoomForTheWholeText)
{
    for (const bool description : {false, true}) {
        SCOPED_TRACE(description ? "description" : "metadata");
        platform::ui::ColumnView column(QRectF(0, 0, 340, 0));
        column.setSizesToFitContent(true);
        MZRArticleDetailComponentView* component = nullptr;
        MZRExpandableLabel* label = nullptr;
        if (description) {
            auto* view = new MZRArticleDetailDescriptionComponentView;
            component = view;
            label = view->descriptionLabel();
        } else {
            auto* view = new MZRArticleDetailMetaDataComponentView;
            component = view;
            label = view->metaDataLabel();
        }
        // An empty view with a fixed height of 20 that serves as a marker: its top edge moves down
        // only if the component above it takes more room.
        auto* below = new platform::ui::View;
        column.addArrangedView(component, 12, 12);
        column.addArrangedView(below);
        column.heightConstraint(below, 20);
        component->setupWithArticle(fixtureArticle(1101));
        settle();
        // Stops here if the fixture's text is too short to be cut, because the tap below would
        // then prove nothing.
        ASSERT_TRUE(label->isExpandable());
        const double before = below->frame().top();

        // Hands the tap straight to the label's delegate, without an input event. This tests the
        // component's answer to the tap, not where on the label it has to land.
        label->delegate()->didReceiveTapOnExpandableLabel(*label);
        settle();
        EXPECT_TRUE(label->isExpanded());
        // The frame must hold the whole text at its present width; half a unit is allowed for
        // rounding in the layout.
        EXPECT_GE(label->frame().height() + 0.5, label->sizeThatFits(QSizeF(label->frame().width(), 0)).height());
        EXPECT_GT(below->frame().top(), before);

        // The same article's full record keeps it open; another article shows it closed.
        component->setupWithArticle(fixtureArticle(1101));
        EXPECT_TRUE(label->isExpanded());
        // The same record under another id. Its texts are unchanged, so the label can only close
        // because the id differs, not because a new text came in.
        auto other = fixtureArticle(1101);
        other->setArtikelId(1102);
        component->setupWithArticle(other);
        EXPECT_FALSE(label->isExpanded());
    }
}

// The age rating stands once, under the key of the kind of article it rates.
TEST_F(ArticleComponents, MetadataListsEachValueOnceUnderItsKey)
{
    // Searches the list in order and returns the first match. "<missing>" keeps a key that is not
    // listed apart from one that is listed with an empty value, which is what several cases below
    // expect.
    const auto valueOf = [](const MZRArticleDetailMetaDataComponentView::MetaData& data, const char* key) {
        for (const auto& [entryKey, value] : data)
            if (entryKey == QLatin1String(key))
                return value;
        return QStringLiteral("<missing>");
    };
    struct Case {
        int shopType;
        const char* fsk;
        const char* usk;
        const char* autor;
        const char* creator;
    };
    // Shop types 1 and 3 put the name under the author key, the other types under the creator key.
    // The age rating goes to the fsk key for 5 and 9, to the usk key for 7 and 8, and nowhere for
    // 1, 3 and 6.
    const Case cases[] = {
        {1, "", "", "A", ""},          {3, "", "", "A", ""}, {5, "ab 12", "", "", "A"}, {9, "ab 12", "", "", "A"},
        {7, "", "ab 12", "", "A"},     {8, "", "ab 12", "", "A"}, {6, "", "", "", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shopType);
        // The record is the same for each case and the shop type is set afterwards, so any
        // difference in the result comes from the type alone.
        const auto article = articleFromJSON(R"({"artikelId":21,"fsk":{"text":"ab 12"},"autor":[{"name":"A"}]})");
        article->setShopType(MZRShopType(c.shopType));
        const auto data = MZRArticleDetailMetaDataComponentView::articlesMetaData(*article);
        // The size is the same for every type: a value that does not apply stays in the list as an
        // empty entry instead of being left out.
        EXPECT_EQ(data.size(), 39u);
        EXPECT_EQ(valueOf(data, "article_detail_fsk"), QString::fromLatin1(c.fsk));
        EXPECT_EQ(valueOf(data, "article_detail_usk"), QString::fromLatin1(c.usk));
        EXPECT_EQ(valueOf(data, "article_detail_meta_autor"), QString::fromLatin1(c.autor));
        EXPECT_EQ(valueOf(data, "article_detail_meta_creator"), QString::fromLatin1(c.creator));
    }

    // The record holds more than an e-book may show: both numbers and a playing time. The weight
    // also shows that the unit is added here, 350 becoming "350 g".
    const auto ebook = articleFromJSON(R"({"artikelId":22,"shop":{"identNr":2,"text":"ebooks"},"isbn13":"978-3","ean":"978",
        "spieldauer":"3 Std.","gewicht":350,"verkaufsrang":{"rang":3}})");
    const auto data = MZRArticleDetailMetaDataComponentView::articlesMetaData(*ebook);
    EXPECT_EQ(valueOf(data, "article_detail_meta_isbn"), QStringLiteral("978-3"));
    EXPECT_EQ(valueOf(data, "article_detail_meta_ean"), QString()) << "the ISBN wins";
    EXPECT_EQ(valueOf(data, "article_detail_meta_playing_time"), QString()) << "never for an e-book";
    EXPECT_EQ(valueOf(data, "article_detail_meta_weight"), QStringLiteral("350 g"));
}

// Follows two paths through metaDataText: keys named in the sorting come first and in that order,
// and whatever is left over follows by label. Without a sorting the second rule covers everything.
TEST_F(ArticleComponents, MetadataLeadsWithTheSortingListAndOrdersTheRestByLabel)
{
    const auto book = articleFromJSON(R"({"artikelId":23,"shop":{"identNr":1,"text":"books"},"isbn13":"978-3-1",
        "seiten":384,"sprache":{"text":"Deutsch"},"einband":{"text":"Gebunden"}})");
    const QString isbn = tr("article_detail_meta_isbn") + ": 978-3-1";
    const QString pages = tr("article_detail_meta_page_count") + ": 384";
    const QString language = tr("article_detail_language") + ": Deutsch";
    const QString binding = tr("article_detail_meta_binding") + ": Gebunden";

    MZRArticleDetailMetaDataComponentView metadata;
    // The list for books sits under "buch". It puts the page count before the ISBN, the reverse of
    // their order in the record, so the result cannot come from the record's own order.
    metadata.setSorting({{"buch", QStringList{"article_detail_meta_page_count", "no_such_key", "article_detail_meta_isbn"}}});
    QStringList rest{language, binding};
    // Compares whole "label: value" strings by character code. As the labels differ, this gives
    // the order of the labels without the values having a say.
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(metadata.metaDataText(*book), (QStringList{pages, isbn} + rest).join(QStringLiteral(" \u2022 ")))
        << "an unknown key leaves no gap";

    // A file that cannot be read gives an empty sorting, not an error, and the text then falls
    // back to label order throughout.
    metadata.setSorting(MZRArticleDetailMetaDataComponentView::sortingFromFile(QStringLiteral("/no/such/file.plist")));
    EXPECT_TRUE(metadata.sorting().isEmpty());
    QStringList all{isbn, pages, language, binding};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(metadata.metaDataText(*book), all.join(QStringLiteral(" \u2022 ")));

    // An id and a shop are not metadata of their own, so this article gives an empty text with no
    // stray bullets.
    const auto bare = articleFromJSON(R"({"artikelId":24,"shop":{"identNr":1,"text":"books"}})");
    EXPECT_EQ(metadata.metaDataText(*bare), QString());
}

// Tests both sides of the limit: 490 characters stay whole, 491 are cut.
TEST_F(ArticleComponents, TheDescriptionShortensPast490Characters)
{
    for (const int length : {490, 491}) {
        SCOPED_TRACE(length);
        auto article = articleFromJSON(R"({"artikelId":25})");
        // The blanks and line breaks bring the raw lengths to 495 and 496. That 490 is still not
        // expandable shows that the text is trimmed before it is measured.
        article->setProductDescription(QStringLiteral("\n  ") + QString(length, QLatin1Char('x')) + QStringLiteral(" \n"));
        MZRArticleDetailDescriptionComponentView description;
        description.setupWithArticle(article);
        EXPECT_EQ(description.descriptionLabel()->fullText(), QString(length, QLatin1Char('x')));
        EXPECT_EQ(description.descriptionLabel()->isExpandable(), length > 490);
        if (length > 490) {
            // Together the two checks fix the cut at exactly 390 characters, well below the limit
            // of 490 that triggers it.
            EXPECT_TRUE(description.descriptionLabel()->truncatedText().startsWith(QString(390, QLatin1Char('x'))));
            EXPECT_FALSE(description.descriptionLabel()->truncatedText().startsWith(QString(391, QLatin1Char('x'))));
        }
    }
}

// Each button has a height constraint next to its hidden flag, and the two must agree: 62 when
// shown and 0 when hidden, so that a hidden button leaves no empty row. The music article has an
// epub sample like the e-book, but its reading sample button stays hidden.
TEST_F(ArticleComponents, UserButtonsShowByTheirRulesAndTakeTheirHeights)
{
    struct Case {
        const char* name;
        const char* record;
        bool readingSample;
        bool audioSamples;
    };
    const Case cases[] = {
        {"e-book with a sample", R"({"artikelId":31,"shop":{"identNr":2,"text":"ebooks"},"proben":[{"typ":"epub","url":"https://x/s.epub"}]})",
         true, false},
        {"music with a sample and a track", R"({"artikelId":32,"shop":{"identNr":9,"text":"music"},"proben":[{"typ":"epub","url":"https://x/s.epub"}],
             "tracks":[{"titel":"Ebbe","trackNr":1,"cdNr":1,"probe":{"url":"https://x/1.mp3"}}]})",
         false, true},
        {"film with a trailer", R"({"artikelId":33,"shop":{"identNr":5,"text":"movies"},"proben":[{"typ":"trailer","url":"https://x/t.mp4"}]})",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRArticleDetailUserButtonsComponentView buttons;
        buttons.setupWithArticle(articleFromJSON(c.record));
        EXPECT_EQ(buttons.readingSampleButton()->isHidden(), !c.readingSample);
        EXPECT_EQ(buttons.readingSampleButtonHeightConstraint()->constant(), c.readingSample ? 62.0 : 0.0);
        EXPECT_EQ(buttons.audioSampleButton()->isHidden(), !c.audioSamples);
        EXPECT_EQ(buttons.audioSamplesButtonHeightConstraint()->constant(), c.audioSamples ? 62.0 : 0.0);
        EXPECT_TRUE(buttons.trailerButton()->isHidden()) << "the trailer never shows";
        EXPECT_EQ(buttons.trailerButtonHeightConstraint()->constant(), 0.0);
        EXPECT_FALSE(buttons.wishlistButton()->isHidden());
        EXPECT_EQ(buttons.wishlistButtonHeightConstraint()->constant(), 62.0);
    }
}

} // namespace

namespace {

// The first record lists the article itself, two others with the same text and one with no medium.
// Its own entry, the repetition and the blank drop out, which leaves the prefix and one
// "Taschenbuch". With no other format the line names the article's own and the button collapses.
TEST_F(ArticleComponents, TheFormatBlockOffersTheOtherFormatsOnceOrNamesItsOwn)
{
    const QString prefix = tr("article_other_formats_prefix");
    struct Case {
        const char* name;
        const char* record;
        // When the page hides the block, setup is expected to leave the label empty and the
        // button, its height and its spacing at their original values, although this record has no
        // other formats.
        bool hiddenByThePage;
        bool button;
        QString label;
    };
    const Case cases[] = {
        {"other formats, one text twice, one without text",
         R"({"artikelId":41,"shop":{"identNr":1,"text":"books"},"medium":{"text":"Gebunden"},"werkArtikel":[
             {"artikelId":41,"shop":{"identNr":1,"text":"books"},"medium":{"text":"Gebunden"}},
             {"artikelId":42,"shop":{"identNr":1,"text":"books"},"medium":{"text":"Taschenbuch"}},
             {"artikelId":43,"shop":{"identNr":1,"text":"books"},"medium":{"text":"Taschenbuch"}},
             {"artikelId":44,"shop":{"identNr":6,"text":"toys"}}]})",
         false, true, prefix + " Taschenbuch"},
        {"no other format", R"({"artikelId":45,"shop":{"identNr":1,"text":"books"},"medium":{"text":"Gebunden"}})", false,
         false, "Gebunden"},
        {"hidden by the page", R"({"artikelId":46,"shop":{"identNr":1,"text":"books"},"medium":{"text":"Gebunden"}})", true,
         true, {}},
    };
    const auto fontAt = [](const platform::ui::AttributedString& text, qsizetype at) {
        return text.attributesAtIndex(at).value(platform::ui::kFontAttributeName);
    };
    const auto fontOf = [](const char* fontClass) {
        return gvk_attributesForFontName(QString::fromLatin1(fontClass))->value(platform::ui::kFontAttributeName);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRArticleDetailFormatComponentView format;
        // Has to precede setupWithArticle, which behaves differently for a hidden block.
        format.setComponentViewHidden(c.hiddenByThePage);
        format.setupWithArticle(articleFromJSON(c.record));
        EXPECT_EQ(format.formatButton()->isHidden(), !c.button);
        EXPECT_EQ(format.buttonHeightConstraint()->constant(), c.button ? format.originalButtonHeight() : 0.0);
        EXPECT_EQ(format.spacingConstraint()->constant(), c.button ? format.originalSpacing() : 0.0);
        const platform::ui::AttributedString label = format.formatsLabel()->attributedText();
        EXPECT_EQ(label.string(), c.label);
        // The label is empty in this case, so there is no character whose font could be looked up
        // below.
        if (c.hiddenByThePage)
            continue;
        EXPECT_EQ(format.formatButton2()->isEnabled(), c.button) << "the line opens the picker only with formats to pick";
        if (c.button) {
            EXPECT_EQ(format.formatButton()->titleForState(platform::ui::Button::Normal), QStringLiteral("Gebunden"));
            // The first character belongs to the prefix and the last to the format's name, so two
            // lookups are enough to see both fonts.
            EXPECT_EQ(fontAt(label, 0), fontOf("FCt"));
            EXPECT_EQ(fontAt(label, label.length() - 1), fontOf("FEm"));
        } else {
            // There is no prefix here, so the format's name and its font begin at the first
            // character.
            EXPECT_EQ(fontAt(label, 0), fontOf("FEm"));
        }
    }
}

// One number goes through three fields of the record, the rating count, the pages and the media
// count, to show that they share the same lower bound: 12 stays 12, while 0 and -5 both end as 0.
TEST_F(ArticleComponents, TheRatingCountShowsOnlyForRatingsAndNeverBelowNought)
{
    struct Case {
        int count;
        QString label; // empty: hidden
    };
    for (const Case& c : {Case{12, QStringLiteral("(12 %1)").arg(tr("article_ratings"))}, Case{0, {}}, Case{-5, {}}}) {
        SCOPED_TRACE(c.count);
        // A single arg() fills all three "%1". The pointer from constData() belongs to a temporary
        // byte array that lives until the end of this statement, so the call must stay in one
        // expression.
        const auto article = articleFromJSON(
            QStringLiteral(R"({"artikelId":51,"bewertungsStatistik":{"durchschnittsbewertung":40,"anzahlBewertungen":%1},
                               "seiten":%1,"anzahl":%1})")
                .arg(c.count)
                .toUtf8()
                .constData());
        MZRArticleDetailRatingComponentView rating;
        rating.setupWithArticle(article);
        EXPECT_EQ(rating.numberOfRatingsLabel()->isHidden(), c.label.isEmpty());
        if (!c.label.isEmpty()) {
            EXPECT_EQ(rating.numberOfRatingsLabel()->text(), c.label);
        }
        const qint64 count = std::max(c.count, 0);
        for (const QVariant& number : {article->numberOfRatings(), article->pageCount(), article->mediaCount()})
            EXPECT_EQ(mzr_number::integerValue(number), count) << "counts below 0 are 0";
    }
}

// A wild average from the server asked the bar for as many stars as it said: a billion
// took all memory. The bar shows at most its five.
TEST_F(ArticleComponents, AnAverageBeyondFiveShowsFiveStars)
{
    // Inserted as text, so the exponent form reaches the JSON parser unchanged. 1e10 is also
    // larger than a 32-bit integer can hold, so the limit has to work for values that do not fit
    // an int.
    for (const char* average : {"70", "1e10"}) {
        SCOPED_TRACE(average);
        const auto article = articleFromJSON(
            QStringLiteral(R"({"artikelId":52,"bewertungsStatistik":{"durchschnittsbewertung":%1,"anzahlBewertungen":3}})")
                .arg(QLatin1String(average))
                .toUtf8()
                .constData());
        MZRArticleDetailRatingComponentView rating;
        rating.setupWithArticle(article);
        EXPECT_EQ(rating.ratingBar()->ratingValue(), 5);
    }
}

// Goes through not listed, listed and removed again, so the icon is seen to change in both
// directions.
TEST_F(ArticleComponents, TheWishListIconShowsWhetherTheArticleIsOnTheList)
{
    const auto plain = platform::ui::Image::imageNamed(QStringLiteral("ic_merkzettel"));
    const auto selected = platform::ui::Image::imageNamed(QStringLiteral("ic_merkzettel_select"));
    // Without these two checks, icons that failed to load or were identical would let the
    // comparisons below pass whichever one the button showed.
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(selected == plain);
    const auto article = articleFromJSON(R"({"artikelId":61,"shop":{"identNr":1,"text":"books"}})");
    MZRArticleDetailUserButtonsComponentView buttons;
    buttons.setupWithArticle(article);
    EXPECT_EQ(buttons.wishlistButton()->imageForState(platform::ui::Button::Normal), plain);
    // Another object of the same article counts: membership goes by id.
    MZRArticleList::defaultWishlist().addArticle(articleFromJSON(R"({"artikelId":61})"));
    // The test asks for the refresh itself after changing the list; the article is not set up
    // again, so the button's state has to be read anew from the list.
    buttons.updateWishlistButtonState();
    EXPECT_EQ(buttons.wishlistButton()->imageForState(platform::ui::Button::Normal), selected);
    MZRArticleList::defaultWishlist().removeAllArticles();
    buttons.updateWishlistButtonState();
    EXPECT_EQ(buttons.wishlistButton()->imageForState(platform::ui::Button::Normal), plain);
}

} // namespace
