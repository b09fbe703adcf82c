/*
 * Checks text whose ranges carry attributes: how ranges are split and merged, how the text is
 * measured and where its baseline is drawn. The range tests read the runs back or compare whole
 * texts. The measuring tests compare sizes with a Label's or with a second text that differs in
 * one attribute. The drawing test renders into an image and looks for the first dark row, because
 * a baseline offset does not show in the measured size.
 */
#include "ui/AttributedString.h"
#include "ui/Label.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TextAttributes colored(const Color& color) { return {{kForegroundColorAttributeName, color.toVariant()}}; }

TEST(AttributedString, AddedAttributesCoverExactlyTheirRange)
{
    AttributedString text(QStringLiteral("12,00 € statt 15,00 €"), colored(Color::blackColor()));
    // The second price starts at index 14 and has seven characters, so the struck range is 14 to
    // 20 and ends with the text at 21.
    text.addAttributes({{kStrikethroughStyleAttributeName, 1}}, 14, 7);

    qsizetype runEnd = 0;
    EXPECT_FALSE(text.attributesAtIndex(13, &runEnd).contains(kStrikethroughStyleAttributeName));
    // The run end is exclusive: the run holding index 13 ends at 14, which is where the next one
    // starts.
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
    // Colouring the "b" blue splits the text into three runs, and colouring it red again makes
    // them alike. Equality with the text built in one piece holds only if such neighbours count as
    // one run.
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
    // A width of 0 sets no limit, so the text stays on one line; 120 is narrow enough to make it
    // wrap. Both paths have to agree with the Label's measure, or text would change its size with
    // the way it is shown.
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

    // Two lines have one gap between them, so a spacing of 6 adds 6 in total and not 12.
    EXPECT_EQ(boundingSize(spaced, 0).height(), boundingSize(plain, 0).height() + 6);
    // The single line takes over the same paragraph style. With no gap to fill, its height stays
    // the font's line height rounded up to a whole point.
    const AttributedString oneLine(QStringLiteral("Zeile"), spaced.attributesAtIndex(0));
    EXPECT_EQ(boundingSize(oneLine, 0).height(), std::ceil(font.lineHeight()));
}

TEST(AttributedString, EmptyTextTakesNoSpace)
{
    // The 100 is a limit and not a minimum, so an empty text does not claim it.
    EXPECT_EQ(boundingSize(AttributedString(), 100), QSizeF(0, 0));
}

} // namespace

namespace {

// The top row with ink in the columns from `left` to before `right`, in an image of the
// text drawn at one pixel per point.
int topInkRow(const platform::ui::AttributedString& text, int left, int right = 120)
{
    using namespace platform::ui;
    // The text starts at row 10, which leaves room above it for a raised run. The image is filled
    // with white first because its pixels start out undefined; a pixel with a gray value below 128
    // then counts as ink. If the columns hold none, the result is -1.
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawAttributedString(painter, text, QRectF(0, 10, 120, 30));
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

TEST(AttributedString, ARunWithABaselineOffsetIsDrawnThatMuchHigher)
{
    using namespace platform::ui;
    const TextAttributes font{{kFontAttributeName, QVariant::fromValue(Font::systemFontOfSize(14))}};
    TextAttributes raised = font;
    raised.insert(kBaselineOffsetAttributeName, 1.0);

    AttributedString plain(QStringLiteral("24"), font);
    plain.append(QStringLiteral(" *"), font);
    AttributedString lifted(QStringLiteral("24"), font);
    lifted.append(QStringLiteral(" *"), raised);

    // The width of "24 " is the column where the star begins. It divides the image so that the
    // rows of the digits and of the star can be looked up separately.
    const int starLeft = static_cast<int>(boundingSize(AttributedString(QStringLiteral("24 "), font), 0).width());
    EXPECT_EQ(boundingSize(plain, 0), boundingSize(lifted, 0)) << "the offset takes no room";
    // Rows count downwards, so a run raised by one point has its first ink in a row one smaller.
    EXPECT_EQ(topInkRow(lifted, starLeft), topInkRow(plain, starLeft) - 1);
    EXPECT_EQ(topInkRow(lifted, 0, starLeft), topInkRow(plain, 0, starLeft)) << "the digits stay where they were";
}

} // namespace
