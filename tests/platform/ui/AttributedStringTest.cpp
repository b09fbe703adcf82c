#include "ui/AttributedString.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TextAttributes colored(const Color& color) { return {{kForegroundColorAttributeName, color.toVariant()}}; }

TEST(AttributedString, AddedAttributesCoverExactlyTheirRange)
{
    AttributedString text(QStringLiteral("12,00 € statt 15,00 €"), colored(Color::blackColor()));
    text.addAttributes({{kStrikethroughStyleAttributeName, 1}}, 14, 7);

    qsizetype runEnd = 0;
    EXPECT_FALSE(text.attributesAtIndex(13, &runEnd).contains(kStrikethroughStyleAttributeName));
    EXPECT_EQ(runEnd, 14);
    const TextAttributes struck = text.attributesAtIndex(14, &runEnd);
    EXPECT_EQ(struck.value(kStrikethroughStyleAttributeName).toInt(), 1);
    EXPECT_EQ(Color::fromVariant(struck.value(kForegroundColorAttributeName)), Color::blackColor())
        << "the run keeps what it had";
    EXPECT_EQ(runEnd, 21);
}

TEST(AttributedString, EqualNeighboursMergeIntoOneRun)
{
    AttributedString text(QStringLiteral("abc"), colored(Color::redColor()));
    text.addAttributes(colored(Color::blueColor()), 1, 1);
    text.addAttributes(colored(Color::redColor()), 1, 1);
    EXPECT_EQ(text, AttributedString(QStringLiteral("abc"), colored(Color::redColor())));

    AttributedString joined(QStringLiteral("ab"), colored(Color::redColor()));
    joined.append(AttributedString(QStringLiteral("c"), colored(Color::redColor())));
    EXPECT_EQ(joined, text);
}

TEST(AttributedString, OneFontMeasuresLikeALabel)
{
    const Font font = Font::systemFontOfSize(15);
    const QString words = QStringLiteral("Ein Buch, das man nicht mehr aus der Hand legen möchte");
    const AttributedString text(words, {{kFontAttributeName, font.toVariant()}});
    for (const double width : {0.0, 120.0})
        EXPECT_EQ(boundingSize(text, width), Label::textSize(words, font, width)) << "width " << width;
}

TEST(AttributedString, LineSpacingGoesBetweenLinesOnly)
{
    const Font font = Font::systemFontOfSize(15);
    const QString twoLines = QStringLiteral("Erste Zeile\nZweite Zeile");
    const AttributedString plain(twoLines, {{kFontAttributeName, font.toVariant()}});
    AttributedString spaced = plain;
    spaced.addAttributes({{kParagraphStyleAttributeName, QVariant::fromValue(ParagraphStyle{6})}}, 0, spaced.length());

    EXPECT_EQ(boundingSize(spaced, 0).height(), boundingSize(plain, 0).height() + 6);
    const AttributedString oneLine(QStringLiteral("Zeile"), spaced.attributesAtIndex(0));
    EXPECT_EQ(boundingSize(oneLine, 0).height(), std::ceil(font.lineHeight()));
}

TEST(AttributedString, EmptyTextTakesNoSpace)
{
    EXPECT_EQ(boundingSize(AttributedString(), 100), QSizeF(0, 0));
}

} // namespace
