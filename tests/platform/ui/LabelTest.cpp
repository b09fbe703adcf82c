/*
 * Compares what labels and fonts measure and draw with what Qt's own font metrics and painter give
 * for the same text. The label tests set text, font and limits, then check sizes against
 * QFontMetricsF, Label::textSize() or a second label. Since labels reuse measurements and layouts,
 * several tests measure in one state on purpose before changing it, so that a result wrongly
 * carried over shows. Drawing is checked by grabbing a root view and comparing whole images. The
 * font tests cover lookup by name, the system family, pixel sizes and line heights.
 */
#include "foundation/Device.h"
#include "ui/Font.h"
#include "ui/Label.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

using platform::ui::Font;
using platform::ui::Label;
using Mode = platform::ui::Label::LineBreakMode;

namespace {

// The cases without a line limit rely on this needing more than three lines at a width of 120.
const QString kLongText = QStringLiteral("The quick brown fox jumps over the lazy dog and keeps on running "
                                         "through the fields until the evening comes.");

// Turns a measured height back into a number of lines. Labels round heights up to whole points, so
// the quotient can lie a little above a whole number: with a spacing of 19.8, three lines measure
// 60, and 60 / 19.8 = 3.03 rounds to 3.
double linesOf(const QSizeF& size, const Font& font)
{
    return std::round(size.height() / QFontMetricsF(font.toQFont()).lineSpacing());
}

TEST(Label, OneLineMeasuresWhatTheFontEngineMeasures)
{
    Label label;
    label.setText(QStringLiteral("Warenkorb"));
    const QFontMetricsF metrics(label.font().toQFont());
    // A default QSizeF is -1 x -1; a width that isn't positive sets no limit.
    const QSizeF size = label.sizeThatFits(QSizeF());
    // Rounded up, as rounding down would leave the text a fraction of a point short of room.
    EXPECT_EQ(size.width(), std::ceil(metrics.horizontalAdvance(label.text())));
    EXPECT_EQ(size.height(), std::ceil(metrics.lineSpacing()));
}

TEST(Label, EmptyTextTakesNoSpace)
{
    Label label;
    // Empty text doesn't even take the height of one line, though there is room for it.
    EXPECT_EQ(label.sizeThatFits(QSizeF(100, 100)), QSizeF(0, 0));
}

// numberOfLines is the label's limit, where 0 means as many lines as the text needs.
struct LinesCase {
    int numberOfLines;
    Mode mode;
    int expectedLines; // 0: more than 3
};

void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.numberOfLines << " lines, mode " << static_cast<int>(c.mode);
}

class LabelLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LabelLines, HeightFollowsTheLinesTheTextNeedsUpToTheLimit)
{
    const LinesCase& c = GetParam();
    Label label;
    label.setText(kLongText);
    label.setNumberOfLines(c.numberOfLines);
    label.setLineBreakMode(c.mode);
    const QSizeF size = label.sizeThatFits(QSizeF(120, 0));
    if (c.expectedLines == 0)
        EXPECT_GT(linesOf(size, label.font()), 3);
    else
        EXPECT_EQ(linesOf(size, label.font()), c.expectedLines);
    EXPECT_LE(size.width(), 120) << "never wider than allowed";
}

// The text needs more lines than any limit here, so each limited case must fill its limit exactly,
// whatever the break mode.
INSTANTIATE_TEST_SUITE_P(Limits, LabelLines,
                         ::testing::Values(LinesCase{0, Mode::WordWrap, 0}, LinesCase{1, Mode::WordWrap, 1},
                                           LinesCase{1, Mode::TruncateTail, 1}, LinesCase{2, Mode::TruncateTail, 2},
                                           LinesCase{3, Mode::CharWrap, 3}, LinesCase{2, Mode::Clip, 2},
                                           LinesCase{2, Mode::TruncateMiddle, 2}));

TEST(Label, UnlimitedLinesGrowWithNarrowerWidths)
{
    Label label;
    label.setText(kLongText);
    label.setNumberOfLines(0);
    const QSizeF wide = label.sizeThatFits(QSizeF(300, 0));
    const QSizeF narrow = label.sizeThatFits(QSizeF(100, 0));
    EXPECT_GT(narrow.height(), wide.height());
    EXPECT_EQ(linesOf(label.sizeThatFits(QSizeF(0, 0)), label.font()), 1) << "no width limit: one line";
}

// Labels share what they measured while text, font, width, line limit and break mode are
// the same; each change of one of them must measure as the font engine says, not as before.
TEST(Label, EachChangeOfWhatLaysTheTextOutMeasuresAnew)
{
    const QString text = QStringLiteral("Wunschliste");
    // Asks the font engine directly, so the expected sizes don't pass through anything labels
    // share.
    const auto oneLine = [&](const Font& font) {
        const QFontMetricsF metrics(font.toQFont());
        return QSizeF(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.lineSpacing()));
    };
    const Font regular(Font::systemFontFamily(), 17);
    const Font bold(Font::systemFontFamily(), 17, Font::Weight::Bold);
    const Font large(Font::systemFontFamily(), 24, Font::Weight::Bold);
    const double narrow = 40;
    const QFontMetricsF largeMetrics(large.toQFont());
    // Steps build on one another: each change is made to the label as the step before left it, so
    // reordering them changes what is expected. The narrow steps, for instance, still have the
    // large font.
    struct Step {
        const char* what;
        std::function<void(Label&)> change;
        double width;
        QSizeF expected; // empty: more than one line of the large font, at most `width` wide
    };
    // On one line at width 40, a cut tail measures as wide as the elided text, while clipping
    // takes the full 40 because the text is wider than that. "wide again" changes nothing but the
    // width, and "regular again" returns to a font already measured in the first step.
    const QList<Step> steps = {
        {"regular", [&](Label& l) { l.setFont(regular); }, 0, oneLine(regular)},
        {"bold", [&](Label& l) { l.setFont(bold); }, 0, oneLine(bold)},
        {"larger", [&](Label& l) { l.setFont(large); }, 0, oneLine(large)},
        {"narrow, any number of lines", [](Label& l) { l.setNumberOfLines(0); }, narrow, QSizeF()},
        {"one line, tail cut",
         [](Label& l) { l.setNumberOfLines(1); }, narrow,
         QSizeF(std::ceil(largeMetrics.horizontalAdvance(largeMetrics.elidedText(text, Qt::ElideRight, narrow))),
                std::ceil(largeMetrics.lineSpacing()))},
        {"one line, clipped", [](Label& l) { l.setLineBreakMode(Mode::Clip); }, narrow,
         QSizeF(narrow, std::ceil(largeMetrics.lineSpacing()))},
        {"wide again", [](Label&) {}, 0, oneLine(large)},
        {"regular again", [&](Label& l) { l.setFont(regular); }, 0, oneLine(regular)},
    };
    // Measured by a label before: the same text at the same widths.
    Label before;
    before.setText(text);
    // The results are dropped; these calls are there to leave measurements behind that the next
    // label could wrongly pick up.
    before.sizeThatFits(QSizeF());
    before.sizeThatFits(QSizeF(narrow, 0));
    Label label;
    label.setText(text);
    for (const Step& step : steps) {
        step.change(label);
        const QSizeF size = label.sizeThatFits(QSizeF(step.width, 0));
        // The default QSizeF counts as empty and marks the wrapped step, where only bounds are
        // checked and not the exact line breaks.
        if (step.expected.isEmpty()) {
            EXPECT_GT(size.height(), std::ceil(largeMetrics.lineSpacing())) << step.what;
            EXPECT_LE(size.width(), step.width) << step.what;
        } else {
            EXPECT_EQ(size, step.expected) << step.what;
        }
    }
}

TEST(Label, ExplicitLineBreaksStartNewLines)
{
    Label label;
    label.setNumberOfLines(0);
    // The pair \r\n has to count as one break; counted as two, it would give four lines.
    label.setText(QStringLiteral("eins\nzwei\r\ndrei"));
    EXPECT_EQ(linesOf(label.sizeThatFits(QSizeF()), label.font()), 3);
}

TEST(Label, AWordLongerThanTheLineIsBrokenInsideTheWord)
{
    const Font font = Font::systemFontOfSize(17);
    // The word has no space to break at, so wrapping between words alone would leave one line
    // wider than 60.
    const QSizeF size = Label::textSize(QStringLiteral("Donaudampfschifffahrtsgesellschaft"), font, 60);
    EXPECT_LE(size.width(), 60);
    EXPECT_GT(linesOf(size, font), 1);
}

TEST(Label, ALargerFontMeasuresLarger)
{
    const QSizeF small = Label::textSize(QStringLiteral("Merkliste"), Font::systemFontOfSize(12), 0);
    const QSizeF large = Label::textSize(QStringLiteral("Merkliste"), Font::systemFontOfSize(24), 0);
    // Twice the font size should about double both measures; 1.8 leaves room for hinting and for
    // rounding up to whole points.
    EXPECT_GT(large.width(), small.width() * 1.8);
    EXPECT_GT(large.height(), small.height() * 1.8);
}

// The label draws the glyphs it shaped to measure; they must land where drawing the
// line's text would put them, a right-to-left line too.
TEST(Label, DrawsEachLineWhereDrawingItsTextPutsIt)
{
    // The Hebrew line also holds a digit in brackets, so runs of both directions have to be placed
    // within one line.
    const QStringList lines = {QStringLiteral("Grün und blau"), QStringLiteral("שלום עולם (1)"),
                               QStringLiteral("Preis: 12,00 €")};
    // Set off from the root's corner, so drawing from the wrong origin would show.
    const QRectF frame(3, 4, 200, 90);
    platform::ui::View root(QRectF(0, 0, 210, 100));
    root.setBackgroundColor(platform::ui::Color::whiteColor());
    auto* label = new Label(frame);
    label->setNumberOfLines(0);
    label->setTextAlignment(Label::TextAlignment::Center);
    label->setText(lines.join(QLatin1Char('\n')));
    root.addSubview(label);
    const QImage drawn = root.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    // The grab is in device pixels and the frame in points; scaling the painter lets the sums
    // below stay in points.
    const double scale = platform::Device::scale();
    painter.scale(scale, scale);
    painter.setFont(label->font().toQFont());
    const QFontMetricsF metrics(label->font().toQFont());
    // Centres the block of lines vertically. With a spacing of 20, three lines leave 30 of the 90
    // points free, so the first line would start at 4 + 15 = 19.
    double y = frame.top() + (frame.height() - lines.size() * metrics.lineSpacing()) / 2;
    for (const QString& line : lines) {
        const double x = frame.left() + (frame.width() - metrics.horizontalAdvance(line)) / 2;
        // drawText() takes the baseline, so the ascent is added to the top of the line.
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
    // Ends the painting before the image is compared.
    painter.end();
    EXPECT_EQ(drawn, expected);
}

// A label keeps its layout while the text stays one line at a new width; at every width
// it must measure and draw as a label that was never laid out at another width.
struct ReusedLayoutCase {
    const char* text;
    int numberOfLines;
    bool italic;
    double widthChange; // from the text's own one-line width
};

void PrintTo(const ReusedLayoutCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" " << c.numberOfLines << " lines" << (c.italic ? " italic" : "") << " width "
         << std::showpos << c.widthChange;
}

// Runs two labels side by side, one with an earlier layout at another width and one without, and
// expects no difference between them.
class LabelReusedLayout : public ::testing::TestWithParam<ReusedLayoutCase> {};

TEST_P(LabelReusedLayout, MeasuresAndDrawsAsALabelLaidOutOnlyAtItsWidth)
{
    const ReusedLayoutCase& c = GetParam();
    const Font font(Font::systemFontFamily(), 17, Font::Weight::Bold, c.italic);
    const QString text = QString::fromUtf8(c.text);
    // Starts from the text's own width, so the changes lie around the point where it stops
    // fitting, whatever font is installed.
    const double width = Label::textSize(text, font, 0).width() + c.widthChange;
    platform::ui::View root(QRectF(0, 0, 260, 60));
    root.setBackgroundColor(platform::ui::Color::whiteColor());
    auto* wideFirst = new Label;
    auto* fresh = new Label;
    for (Label* label : {wideFirst, fresh}) {
        label->setFont(font);
        label->setNumberOfLines(c.numberOfLines);
        label->setText(text);
        root.addSubview(label);
    }
    // Has to come before the frames are set: this leaves wideFirst with a layout made at 250,
    // which it may reuse at the narrower width. The fresh label gets no such call.
    wideFirst->sizeThatFits(QSizeF(250, 0));
    for (Label* label : {wideFirst, fresh})
        label->setFrame(QRectF(5, 5, width, 50));
    EXPECT_EQ(wideFirst->sizeThatFits(QSizeF(width, 0)), fresh->sizeThatFits(QSizeF(width, 0)));
    // Both labels have the same frame, so one is hidden while the other is grabbed; together they
    // would draw over each other.
    fresh->setHidden(true);
    const QImage first = root.grab().toImage();
    fresh->setHidden(false);
    wideFirst->setHidden(true);
    EXPECT_EQ(first, root.grab().toImage());
    // Back at the first width, the text is measured as there.
    EXPECT_EQ(wideFirst->sizeThatFits(QSizeF(250, 0)), Label::textSize(text, font, 250, c.numberOfLines,
                                                                       Label::LineBreakMode::TruncateTail));
}

INSTANTIATE_TEST_SUITE_P(
    Label, LabelReusedLayout,
    ::testing::Values(ReusedLayoutCase{"41,99 €", 1, false, 0}, ReusedLayoutCase{"41,99 €", 1, false, -1},
                      ReusedLayoutCase{"41,99 €", 0, false, -1}, ReusedLayoutCase{"Wolf", 0, true, 0},
                      ReusedLayoutCase{"Wolf", 0, true, 0.5}, ReusedLayoutCase{"Wolf", 1, true, -0.5},
                      ReusedLayoutCase{"Artikel 8000037 ", 0, false, 0},
                      ReusedLayoutCase{"Artikel 8000037", 0, false, 30}));

// What a label measures for word wrapping on as many lines as the text needs, from its own
// layout or not, is what measuring its text and font says.
TEST(Label, WrappedTextSizeIsTheWordWrappedSizeOfItsText)
{
    const Font font = Font::systemFontOfSize(15);
    // The line limit and break mode are set to show that they don't count: the long text limited
    // to one line at 200 must still measure as wrapped over several.
    struct Case {
        QString text;
        int numberOfLines;
        Mode mode;
        double width;
    };
    const QList<Case> cases = {
        {QStringLiteral("12,99 €"), 1, Mode::TruncateTail, 200},
        {kLongText, 1, Mode::TruncateTail, 200},
        {kLongText, 2, Mode::Clip, 120},
        {kLongText, 0, Mode::CharWrap, 150},
        {QStringLiteral("Zeile eins\nZeile zwei"), 3, Mode::WordWrap, 300},
        {QStringLiteral("12,99 €"), 1, Mode::TruncateTail, 0},
        {QString(), 1, Mode::TruncateTail, 100},
    };
    for (const Case& c : cases) {
        Label label;
        label.setFont(font);
        label.setNumberOfLines(c.numberOfLines);
        label.setLineBreakMode(c.mode);
        label.setText(c.text);
        // Without a line count and mode, textSize() wraps between words on as many lines as
        // needed, which is what the label has to match.
        EXPECT_EQ(label.wrappedTextSize(c.width), Label::textSize(c.text, font, c.width)) << qPrintable(c.text);
    }
}

TEST(Font, NamedFontIsNullWhenTheFamilyIsUnknown)
{
    // An unknown family, no name, and a known family with an unknown style must each give a null
    // font, where a plain QFont would quietly fall back to another family.
    EXPECT_TRUE(Font::fontWithName(QStringLiteral("NoSuchFamily-Bold"), 14).isNull());
    EXPECT_TRUE(Font::fontWithName(QString(), 14).isNull());
    EXPECT_TRUE(Font::fontWithName(QStringLiteral("DejaVu Sans-NoSuchStyle"), 14).isNull());

    // The rest needs DejaVu Sans installed; without it the assertion stops the test here.
    const Font regular = Font::fontWithName(QStringLiteral("DejaVu Sans"), 14);
    ASSERT_FALSE(regular.isNull());
    EXPECT_EQ(regular.weight(), Font::Weight::Regular);
    const Font boldOblique = Font::fontWithName(QStringLiteral("DejaVu Sans-BoldOblique"), 14);
    ASSERT_FALSE(boldOblique.isNull()) << "family and style joined by a dash";
    EXPECT_EQ(boldOblique.weight(), Font::Weight::Bold);
    EXPECT_TRUE(boldOblique.isItalic());
}

// A system font looks its family up only when first needed; it is the same font as the
// one named after the system family, however it is made, compared or turned into a QFont.
TEST(Font, ASystemFontIsTheFontOfTheSystemFamily)
{
    const QString family = Font::systemFontFamily();
    ASSERT_FALSE(family.isEmpty());
    for (const Font::Weight weight : {Font::Weight::Regular, Font::Weight::Bold, Font::Weight::Light}) {
        // 13.3 is no whole pixel size: the QFont gets 13, while pointSize() must still return the
        // fraction.
        for (const double size : {10.0, 17.0, 13.3}) {
            SCOPED_TRACE(size);
            const Font system = Font::systemFontOfSize(size, weight);
            const Font named(family, size, weight);
            EXPECT_FALSE(system.isNull());
            EXPECT_EQ(system.family(), family);
            EXPECT_EQ(system.pointSize(), size);
            EXPECT_EQ(system.weight(), weight);
            // Compared from both sides, since the two fonts are made differently and equality must
            // not depend on which comes first.
            EXPECT_TRUE(system == named && named == system);
            EXPECT_EQ(system.toQFont(), named.toQFont());
            EXPECT_EQ(system.lineHeight(), named.lineHeight());
            EXPECT_EQ(system.withSize(size + 1), named.withSize(size + 1));
            // Another family, another size and the null font must each still differ, so equality
            // can't rest on the weight alone.
            EXPECT_NE(system, Font(QStringLiteral("DejaVu Serif"), size, weight));
            EXPECT_NE(system, system.withSize(size + 1));
            EXPECT_NE(system, Font());
        }
    }
    EXPECT_EQ(Font::boldSystemFontOfSize(12), Font::systemFontOfSize(12, Font::Weight::Bold));
    EXPECT_TRUE(Font().isNull());
    EXPECT_TRUE(Font(QString(), 12).isNull());
}

TEST(Font, OnePointIsOneLogicalPixel)
{
    const QFont font = Font::boldSystemFontOfSize(17).toQFont();
    // pixelSize() would be -1 had the font been given a size in points, which Qt scales by the
    // screen's resolution.
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(Font::systemFontOfSize(12.5).toQFont().pixelSize(), 13) << "whole pixels, rounded";
}

} // namespace

// Line heights are kept per font: each size, weight, slant and family keeps its own.
TEST(Font, EachFontsLineHeightIsItsEnginesOwn)
{
    const QString serif = QStringLiteral("DejaVu Serif");
    // The fonts vary in size, weight, slant and family. 30 and 30.4 round to the same pixel size,
    // and the last entry asks for the first one again after others have been measured.
    const QList<Font> fonts = {Font::systemFontOfSize(12),       Font::systemFontOfSize(30),
                               Font::boldSystemFontOfSize(30),   Font(serif, 30, Font::Weight::Regular, true),
                               Font(serif, 30),                  Font(serif, 30.4),
                               Font::systemFontOfSize(12)};
    // By the second round each height has been asked for before, so values that were kept are
    // checked as well as new ones.
    for (int round = 0; round < 2; ++round) {
        for (const Font& font : fonts)
            EXPECT_DOUBLE_EQ(font.lineHeight(), QFontMetricsF(font.toQFont()).lineSpacing())
                << font.family().toStdString() << " " << font.pointSize() << " round " << round;
    }
    EXPECT_GT(Font::systemFontOfSize(30).lineHeight(), Font::systemFontOfSize(12).lineHeight());
}

TEST(Label, AOneLineLabelShrinksItsTextToFitDownToItsMinimumScale)
{
    platform::ui::Label label;
    label.setFont(Font::systemFontOfSize(20));
    label.setText(QStringLiteral("Das könnte Ihnen auch gefallen"));
    // The width with no limit set is the yardstick for the fractions below.
    const double natural = label.sizeThatFits(QSizeF()).width();
    EXPECT_EQ(label.fontScaleForWidth(natural / 2), 1.0) << "off until asked";
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    // Room to spare doesn't enlarge the text; the scale stays at 1.
    EXPECT_EQ(label.fontScaleForWidth(natural + 10), 1.0);
    // Glyph widths don't shrink in exact proportion to the font size, hence the tolerance.
    EXPECT_NEAR(label.fontScaleForWidth(natural * 0.75), 0.75, 0.02);
    // A quarter of the width would need a scale near 0.25, but the minimum of 0.5 holds, so the
    // text stays too wide at that scale.
    EXPECT_EQ(label.fontScaleForWidth(natural / 4), 0.5);
    label.setNumberOfLines(2);
    EXPECT_EQ(label.fontScaleForWidth(natural / 2), 1.0) << "a label of more lines wraps instead";
}
