/*
 * Checks the price block of the article page through its labels, constraints and frames, with no
 * backend involved. Each test builds articles from display texts and separate cent amounts, hands
 * them to a component with setupWithArticle and reads back what it shows. Components are
 * deliberately reused for several articles, because values left over from the previous article are
 * a main thing to catch. The attributed strike-price text is also tested directly, character by
 * character.
 */
#include "MZRArticleDetailPriceComponentView.h"
#include "MZRAttributedTextLabel.h"
#include "MZRShopArticle.h"

#include "InstalledTheme.h"
#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"

#include <gtest/gtest.h>

#include <optional>

using platform::ui::AttributedString;
using platform::ui::Label;

namespace {

// The texts are what the labels show, while the cents only feed the saving percentage, so a case
// can give one without the other. The tests fill this by position, so the field order matters.
struct Prices {
    QString selling;
    QString strike;
    QString reason;
    // An absent amount and an amount of 0 are different cases: without a current price no saving
    // is shown, while a current price of 0 gives a saving of 100 percent.
    std::optional<qint64> currentCents;
    std::optional<qint64> originalCents;
};

std::shared_ptr<MZRShopArticle> pricedArticle(const Prices& prices, MZRShopType shopType = MZRShopTypeBooks)
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(1001);
    article->setShopType(shopType);
    article->setVerkaufspreis(prices.selling);
    article->setStreichpreis(prices.strike);
    article->setStreichpreisBegruendung(prices.reason);
    article->setCurrentPriceCents(prices.currentCents);
    article->setOriginalPriceCents(prices.originalCents);
    return article;
}

QString savingText(int percent)
{
    // Only %1 is replaced and the last percent sign stays, so 24 gives the prefix followed by "
    // 24%".
    return platform::localizedString(QStringLiteral("webshop_detail_savings_prefix")) + QStringLiteral(" %1%").arg(percent);
}

class PriceComponent : public ::testing::Test {
protected:
    // Declared before the theme, so it is set up first and torn down last.
    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
};

TEST_F(PriceComponent, StrikePriceSavingAndSpacingsFollowEachArticleOnOneComponent)
{
    const QString prefix = platform::localizedString(QStringLiteral("webshop_detail_original_price"));
    // The saving is the difference over the strike price, cut to a whole number: (1999 - 1500) *
    // 100 / 1999 is 24.96 and shows 24, while 200 * 100 / 1000 must stay 20 and not slip to 19
    // through rounding. In the huge case 10^17 times 100 is 10^19, more than a signed 64-bit
    // number holds.
    const struct {
        const char* name;
        Prices prices;
        QString original;
        QString saving;
    } cases[] = {
        {"no strike price", {"15,00 €", {}, {}, 1500, {}}, {}, {}},
        {"24.96 truncated", {"15,00 €", "19,99 €", {}, 1500, 1999}, prefix + " 19,99 €", savingText(24)},
        {"whole percent stays whole", {"8,00 €", "10,00 €", {}, 800, 1000}, prefix + " 10,00 €", savingText(20)},
        {"a reason raises an asterisk", {"15,00 €", "19,99 €", "UVP", 1500, 1999}, prefix + " 19,99 € *", savingText(24)},
        {"no selling price", {{}, {}, {}, {}, {}}, {}, {}},
        // A strike price text without a number above 0 to divide by: no saving line.
        {"strike price 0", {"15,00 €", "0,00 €", {}, 1500, 0}, prefix + " 0,00 €", {}},
        {"no strike price number", {"15,00 €", "19,99 €", {}, 1500, {}}, prefix + " 19,99 €", {}},
        {"no current price number", {"15,00 €", "19,99 €", {}, {}, 1999}, prefix + " 19,99 €", {}},
        // A strike price below the price saves nothing; amounts beyond 64 bits once a hundredfold.
        {"strike price below the price", {"12,00 €", "10,00 €", {}, 1200, 1000}, prefix + " 10,00 €", {}},
        {"a huge strike price", {"0,00 €", "1 €", {}, 0, 100'000'000'000'000'000}, prefix + " 1 €", savingText(100)},
    };
    // One component serves all cases, so rows without a strike price that follow or precede rows
    // with one show whether texts and spacings are both cleared and restored.
    MZRArticleDetailPriceComponentView price(QRectF(0, 0, 320, 0));
    for (const auto& c : cases) {
        price.setupWithArticle(pricedArticle(c.prices));
        EXPECT_EQ(price.priceLabel()->text(), c.prices.selling) << c.name;
        EXPECT_EQ(price.originalPriceLabel()->text(), c.original) << c.name;
        EXPECT_EQ(price.savingsLabel()->text(), c.saving) << c.name;
        // The strike-price line's spacings open with every strike price, also after an
        // article without one.
        const bool discount = !c.prices.strike.isNull();
        EXPECT_EQ(price.spacingConstraint()->value(), discount ? price.originalSpacing() : 0.0) << c.name;
        EXPECT_EQ(price.bottomSpacingConstraint()->value(), discount ? price.originalBottomSpacing() : 0.0) << c.name;
        // Without this the spacing checks would also pass if the remembered spacing were 0 and the
        // line never opened.
        EXPECT_GT(price.originalSpacing(), 0.0);
    }
    // The last case had a strike price, so the height also proves that its lines are gone.
    price.setupWithArticle(pricedArticle({"15,00 €", {}, {}, 1500, {}}));
    EXPECT_EQ(price.sizeThatFits(QSizeF(320, 0)).height(), std::ceil(price.priceLabel()->sizeThatFits(QSizeF()).height()))
        << "without strike price only the price line takes room";
}

TEST_F(PriceComponent, OnlyThePriceIsStruckAndTheAsteriskStandsOnePointHigher)
{
    const auto article = pricedArticle({"15,00 €", "19,99 €", "Bisheriger Preis", 1500, 1999});
    const auto text = MZRArticleDetailPriceComponentView::formattedOriginalPriceOfArticle(*article, "statt");
    ASSERT_TRUE(text);
    // Positions used below: the prefix is 0 to 4, a space 5, the price 6 to 12 with the euro sign
    // last, a space 13 and the asterisk 14.
    ASSERT_EQ(text->string(), "statt 19,99 € *");
    // A missing attribute reads as 0, so the checks for 0 accept both an absent attribute and one
    // set to none.
    const auto strike = [&](qsizetype at) {
        return text->attributesAtIndex(at).value(platform::ui::kStrikethroughStyleAttributeName).toInt();
    };
    const auto raised = [&](qsizetype at) {
        return text->attributesAtIndex(at).value(platform::ui::kBaselineOffsetAttributeName).toDouble();
    };
    EXPECT_EQ(strike(0), 0) << "prefix";
    EXPECT_EQ(strike(5), 0) << "the space after it";
    EXPECT_EQ(strike(6), 1);
    EXPECT_EQ(strike(12), 1);
    EXPECT_EQ(raised(12), 0.0);
    EXPECT_EQ(raised(14), 1.0) << "the asterisk";
    EXPECT_EQ(strike(14), 0);

    // Without a reason both the asterisk and the space before it go; without a strike price there
    // is no text at all.
    article->setStreichpreisBegruendung(QString());
    EXPECT_EQ(MZRArticleDetailPriceComponentView::formattedOriginalPriceOfArticle(*article, "statt")->string(), "statt 19,99 €");
    article->setStreichpreis(QString());
    EXPECT_FALSE(MZRArticleDetailPriceComponentView::formattedOriginalPriceOfArticle(*article, "statt"));
}

TEST_F(PriceComponent, AReusedComponentDrawsTheNextArticleWithItsOwnLayoutAfterAnAudioBookDownload)
{
    const struct {
        platform::Device::Idiom idiom;
        bool moved;
    } cases[] = {{platform::Device::Idiom::Phone, true}, {platform::Device::Idiom::Pad, false}};
    for (const auto& c : cases) {
        testsupport::IdiomScope idiom(c.idiom);
        MZRArticleDetailPriceComponentView price(QRectF(0, 0, 320, 0));
        // As its surroundings lay it out: centred, beside a cover of 90.
        price.coverImageWidthConstraint()->setConstant(90);
        // Set from outside after construction, so the component has to bring back this 8 and not a
        // default of its own.
        price.leftConstraint()->setConstant(8);
        // The casts give the braced list a single element type, which the loop needs.
        for (Label* label : {static_cast<Label*>(price.priceLabel()), static_cast<Label*>(price.originalPriceLabel()), price.savingsLabel()})
            label->setTextAlignment(Label::TextAlignment::Center);

        price.setupWithArticle(pricedArticle({"9,95 €", "12,95 €", {}, 995, 1295}, MZRShopTypeAudioBookDownloads));
        // The left constraint counts from the cover's right edge: 90 - 90 puts the label at 0, and
        // 90 + 8 gives the 98 expected when nothing moves.
        EXPECT_EQ(price.leftConstraint()->constant(), c.moved ? -90.0 : 8.0);
        EXPECT_EQ(price.priceLabel()->textAlignment(), c.moved ? Label::TextAlignment::Left : Label::TextAlignment::Center);
        price.layoutIfNeeded();
        if (c.moved)
            EXPECT_EQ(price.priceLabel()->frame().left(), 0.0) << "under the cover, on the left";
        else
            EXPECT_GE(price.priceLabel()->frame().left(), 98.0);

        // An ordinary book on the same component must undo both the shift and the left alignment;
        // on the tablet idiom there was nothing to undo.
        price.setupWithArticle(pricedArticle({"22,00 €", "26,00 €", {}, 2200, 2600}));
        EXPECT_EQ(price.leftConstraint()->constant(), 8.0) << "the book is not drawn over the cover";
        for (Label* label : {static_cast<Label*>(price.priceLabel()), static_cast<Label*>(price.originalPriceLabel()), price.savingsLabel()})
            EXPECT_EQ(label->textAlignment(), Label::TextAlignment::Center);
        price.layoutIfNeeded();
        EXPECT_GE(price.priceLabel()->frame().left(), 98.0) << "right of the cover";
    }
}

} // namespace
