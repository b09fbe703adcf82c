/*
 * Tests a label that shortens long texts behind a marker, a label drawing attributed runs, one
 * that wraps at its laid-out width, and a button whose outline follows its colours. The expandable
 * label is driven by setText, by taps and by a delegate, and the tests compare the text it was
 * given with the text it shows. Several tests go through references to the platform base classes,
 * because code that knows only those must still reach the behaviour of the derived class. The last
 * test draws labels and button into an image and samples the outline.
 */
#include "InstalledTheme.h"
#include "GVKTheming.h"
#include "MZRAttributedTextLabel.h"
#include "MZRTruncateToWidth.h"
#include "MZRAutoLayoutLabel.h"
#include "MZRBorderedButton.h"
#include "MZRExpandableLabel.h"
#include "MZRUtils.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::View;

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
// The bundle strings hold ordinary spaces, while the marker is shown with no-break spaces, which
// keep it from being split across two lines.
const QString kMore = QStringLiteral("\u00A0mehr\u00A0lesen");
const QString kLess = QStringLiteral("\u00A0weniger");

// Words up to exactly `length` code units.
QString textOfLength(qsizetype length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("Wort%1 ").arg(i);
    return text.left(length);
}

class ExpandableLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The string bundle is shared by the whole process. The old one is kept for TearDown,
        // since tests that run later would otherwise see these two strings.
        m_previous = platform::LocalizedStrings::setMainBundle(std::make_shared<platform::LocalizedStrings>(
            QHash<QString, QString>{{QStringLiteral("generic_more_text"), QStringLiteral(" mehr lesen")},
                                    {QStringLiteral("generic_less_text"), QStringLiteral(" weniger")}}));
    }
    void TearDown() override { platform::LocalizedStrings::setMainBundle(m_previous); }

    // A label of an owner's size pair, laid out at a width like a description's.
    static std::unique_ptr<MZRExpandableLabel> label(unsigned maximum, unsigned truncated)
    {
        auto label = std::make_unique<MZRExpandableLabel>(QRectF(0, 0, 300, 400));
        // The first length decides whether a text is shortened, the second how much of it stays:
        // with 490 and 390, a text of 500 is cut to 390, and one of 450 would be shown whole.
        label->setMaxAllowedLength(maximum);
        label->setTruncatedLength(truncated);
        return label;
    }
    static QString shown(const MZRExpandableLabel& label) { return label.attributedText().string(); }

private:
    std::shared_ptr<platform::LocalizedStrings> m_previous;
};

class TapRecorder : public MZRExpandableLabelDelegate {
public:
    void didReceiveTapOnExpandableLabel(MZRExpandableLabel& label) override { taps.append(&label); }
    QList<MZRExpandableLabel*> taps;
};

} // namespace

TEST_F(ExpandableLabel, ALongTextCollapsesExpandsAndCollapsesWithEachTap)
{
    const auto description = label(490, 390);
    const QString text = textOfLength(500);
    description->setText(text);
    const QString collapsed = text.left(390) + kEllipsis + kMore;

    EXPECT_TRUE(description->isExpandable());
    EXPECT_EQ(description->text(), text);
    EXPECT_EQ(shown(*description), collapsed);
    // The height of 0 sets no limit, as the expanded text measures taller through the same call
    // below.
    const double collapsedHeight = description->sizeThatFits(QSizeF(300, 0)).height();

    testsupport::tap(description.get());
    EXPECT_TRUE(description->isExpanded());
    EXPECT_EQ(shown(*description), text + kLess);
    EXPECT_GT(description->sizeThatFits(QSizeF(300, 0)).height(), collapsedHeight);

    testsupport::tap(description.get());
    EXPECT_FALSE(description->isExpanded());
    EXPECT_EQ(shown(*description), collapsed);
    EXPECT_EQ(description->sizeThatFits(QSizeF(300, 0)).height(), collapsedHeight);
}

TEST_F(ExpandableLabel, ATextGivenThroughAPlainLabelIsShortenedAndMeasuredAsShown)
{
    // Owners and helpers that know only a label (the text measuring, a cell filling its
    // labels) still get the shortening and the marker.
    const auto description = label(490, 390);
    platform::ui::Label& plain = *description;
    const QString text = textOfLength(500);
    plain.setText(text);
    EXPECT_EQ(shown(*description), text.left(390) + kEllipsis + kMore);
    EXPECT_EQ(plain.text(), text);
    EXPECT_EQ(plain.attributedText(), description->attributedText());
    EXPECT_EQ(MZRUtils::sizeForLabel(plain, QSizeF(300, 1e6)), description->sizeThatFits(QSizeF(300, 0)));

    plain.setText(QString());
    EXPECT_TRUE(shown(*description).isEmpty());
    EXPECT_EQ(MZRUtils::sizeForLabel(plain, QSizeF(300, 1e6)), QSizeF(0, 0));
    // Only the display is emptied. The last real text remains available here.
    EXPECT_EQ(description->fullText(), text);
}

TEST(AttributedTextLabel, PlainTextGivenThroughAPlainLabelReplacesTheRuns)
{
    MZRAttributedTextLabel label;
    label.setFont(platform::ui::Font::systemFontOfSize(12));
    // The runs use 40 point bold against a label font of 12, so measuring with the wrong font
    // gives a different size.
    platform::ui::AttributedString runs(QStringLiteral("34,00 €"),
                                        {{platform::ui::kFontAttributeName,
                                          platform::ui::Font::boldSystemFontOfSize(40).toVariant()}});
    label.setAttributedText(runs);
    EXPECT_EQ(MZRUtils::sizeForLabel(label, QSizeF(1e6, 1e6)), MZRUtils::sizeForAttributedText(runs, QSizeF(1e6, 1e6)));

    platform::ui::Label& plain = label;
    plain.setText(QStringLiteral("34,00 €"));
    EXPECT_TRUE(label.attributedText().isEmpty());
    EXPECT_EQ(MZRUtils::sizeForLabel(label, QSizeF(1e6, 1e6)),
              MZRUtils::sizeForText(QStringLiteral("34,00 €"), label.font(), QSizeF(1e6, 1e6)));
}

// A tail cut where the room ends keeps whole characters: a flag or an emoji is never halved.
TEST(AttributedTextLabel, ATruncatedTailEndsBetweenWholeCharacters)
{
    QString name = QStringLiteral("Lena Hartmann ");
    // One round adds three flags and one emoji. A flag is two code points of two UTF-16 units
    // each, so a cut by unit count could fall in the middle of one.
    for (int i = 0; i < 4; ++i)
        name += QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1E6\U0001F1F9\U0001F1E8\U0001F1ED\U0001F4DA");
    MZRAttributedTextLabel label;
    label.setFont(platform::ui::Font::systemFontOfSize(12));
    label.setNumberOfLines(2);
    label.setLineBreakMode(platform::ui::Label::LineBreakMode::TruncateTail);
    label.setAttributedText(platform::ui::AttributedString(name, {}));
    for (int width = 40; width <= 200; width += 2) {
        SCOPED_TRACE(width);
        label.setFrame(QRectF(0, 0, width, 2 * label.font().lineHeight()));
        QString shown = label.displayedAttributedText().string();
        // No ellipsis means the name fitted, so there is no cut to check.
        if (!shown.endsWith(QChar(0x2026)))
            continue;
        shown.chop(1);
        // What is left is a prefix of the name, so its length is the position of the cut. The cut
        // lies between characters if the nearest boundary at or before it is the position itself.
        EXPECT_EQ(mzr_graphemeBoundaryAtOrBefore(name, shown.size()), shown.size());
    }
}

TEST_F(ExpandableLabel, ATextOfExactlyTheMaximumStaysPlainWhateverTheTaps)
{
    const auto review = label(230, 180);
    const QString text = textOfLength(230);
    review->setText(text);
    // Shortening starts above the maximum, not at it, so 230 of 230 stays whole.
    EXPECT_FALSE(review->isExpandable());
    EXPECT_EQ(shown(*review), text);
    for (int tap = 0; tap < 2; ++tap) {
        testsupport::tap(review.get());
        EXPECT_EQ(shown(*review), text) << "after tap " << tap + 1;
    }
    EXPECT_EQ(review->attributedText().runs().size(), 1) << "no marker";
}

TEST_F(ExpandableLabel, NewTextsKeepTheStateAndNoTextShowsNothing)
{
    const auto review = label(230, 180);
    const QString first = textOfLength(300);
    review->setText(first);
    review->setExpanded(true);
    review->setText(first);
    EXPECT_EQ(shown(*review), first + kLess) << "the same text again stays expanded";

    const QString second = QStringLiteral("Neu: ") + textOfLength(260);
    review->setText(second);
    EXPECT_EQ(shown(*review), second + kLess) << "a new long text while expanded shows whole";
    // The shortened form is worked out for the new text even while the whole text is shown, ready
    // for the next collapse.
    EXPECT_EQ(review->truncatedText(), second.left(180) + kEllipsis);

    review->setText(QString());
    EXPECT_TRUE(shown(*review).isEmpty());
    EXPECT_EQ(review->sizeThatFits(QSizeF(300, 0)), QSizeF(0, 0));
    EXPECT_EQ(review->fullText(), second) << "no text keeps the texts it had";

    // Changing the lengths does not shorten the current text again.
    review->setExpanded(false);
    // Collapsing has brought back the text kept from before the empty one. The new length of 10
    // isn't applied to it, as the cut at 180 was made when the text was set.
    review->setTruncatedLength(10);
    EXPECT_EQ(shown(*review), second.left(180) + kEllipsis + kMore);
}

TEST_F(ExpandableLabel, ADelegateTakesOverTheTaps)
{
    const auto description = label(490, 390);
    description->setText(textOfLength(500));
    TapRecorder owner;
    description->setDelegate(&owner);

    testsupport::tap(description.get());
    testsupport::tap(description.get());
    ASSERT_EQ(owner.taps.size(), 2);
    EXPECT_EQ(owner.taps.at(0), description.get());
    EXPECT_FALSE(description->isExpanded()) << "the label no longer toggles by itself";

    // Taking the delegate away doesn't bring the label's own toggling back, so this tap changes
    // nothing.
    description->setDelegate(nullptr);
    testsupport::tap(description.get());
    EXPECT_FALSE(description->isExpanded());
}

TEST_F(ExpandableLabel, TheTextTakesTheLabelsFontClassAndTheMarkerTheLinkClass)
{
    const QVariantMap body{{"font", "system"}, {"size", 14}, {"color", "CB1"}};
    const QVariantMap link{{"font", "system-bold"}, {"size", 15}, {"color", "CP"}};
    // The two classes differ in weight, size and colour, so a run that took the wrong one would be
    // caught.
    const InstalledTheme theme(GVKTheme::themeWithDictionary(
        {{"colors", QVariantMap{{"CB1", "#333333"}, {"CP", "#2E6B5E"}}},
         {"fonts", QVariantMap{{"FBody", body}, {"FLi", link}}}}));
    const auto review = label(230, 180);
    setFontClass(*review, QStringLiteral("FBody"));
    // One unit over the maximum is enough to produce the marker and with it the second run.
    review->setText(textOfLength(231));
    const auto runs = review->attributedText().runs();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(0).attributes.value(platform::ui::kFontAttributeName).value<platform::ui::Font>(),
              gvk_fontWithName(QStringLiteral("FBody")));
    EXPECT_EQ(runs.at(1).text, kMore);
    EXPECT_EQ(runs.at(1).attributes.value(platform::ui::kFontAttributeName).value<platform::ui::Font>(),
              gvk_fontWithName(QStringLiteral("FLi")));
    EXPECT_EQ(Color::fromVariant(runs.at(1).attributes.value(platform::ui::kForegroundColorAttributeName)),
              gvk_colorWithName(QStringLiteral("CP")));
}

TEST(AutoLayoutLabel, WrapsAtTheWidthItWasLaidOutWith)
{
    MZRAutoLayoutLabel label(QRectF(0, 0, 120, 20));
    label.setText(textOfLength(120));
    EXPECT_EQ(label.preferredMaxLayoutWidth(), 0);
    const double oneLine = label.font().lineHeight();
    // With a preferred width of 0 the label has nothing to wrap at and measures as a single line.
    // The ceil allows for a height rounded up to a whole number.
    EXPECT_LE(label.sizeThatFits(QSizeF()).height(), std::ceil(oneLine)) << "no width yet: one line";

    // Layout copies the current width of 120 into the preferred width, and the same measuring call
    // then wraps there.
    label.layoutIfNeeded();
    EXPECT_EQ(label.preferredMaxLayoutWidth(), 120);
    const QSizeF wrapped = label.sizeThatFits(QSizeF());
    EXPECT_LE(wrapped.width(), 120);
    EXPECT_GT(wrapped.height(), 3 * oneLine);
}

TEST(BorderedButton, TheOutlineTakesTheLastTitleColourOrTint)
{
    MZRBorderedButton button(Button::ButtonType::Custom, QRectF(0, 0, 120, 36));
    EXPECT_FALSE(button.borderColor().isValid());
    EXPECT_EQ(button.cornerRadius(), 5.0);

    const Color red = Color::fromQColor(QColor(200, 20, 20));
    const Color green = Color::fromQColor(QColor(20, 160, 60));
    const Color blue = Color::fromQColor(QColor(20, 60, 200));
    button.setTitleColor(red);
    EXPECT_EQ(button.borderColor(), red);
    button.setTintColor(green);
    EXPECT_EQ(button.borderColor(), green) << "a later tint replaces the outline colour";

    // Also when set through the platform classes, as styling code does.
    Button& asButton = button;
    // A title colour for the highlighted state sets the outline as well, although the button isn't
    // highlighted.
    asButton.setTitleColor(blue, Button::Highlighted);
    EXPECT_EQ(button.borderColor(), blue);
    View& asView = button;
    asView.setTintColor(red);
    EXPECT_EQ(button.borderColor(), red);
    // Blue went to the highlighted state only, and tints don't touch title colours, so the red set
    // at the start is still there.
    EXPECT_EQ(button.titleColorForState(Button::Normal), red) << "the title keeps its own colour";
}

TEST_F(ExpandableLabel, ScreenshotOfLabelsAndButton)
{
    View card(QRectF(0, 0, 320, 420));
    card.setBackgroundColor(Color::whiteColor());
    auto* collapsed = new MZRExpandableLabel(QRectF(10, 10, 300, 0));
    collapsed->setMaxAllowedLength(100);
    collapsed->setTruncatedLength(80);
    collapsed->setText(QStringLiteral("Ein Junge erlebt einen Sommer an der See, der alles verändert: "
                                      "Freundschaft, Verlust und die erste große Liebe \U0001F30A."));
    // The height has to be measured after the text is set. The label below takes its position from
    // this bottom edge, so the order matters.
    collapsed->setFrame(QRectF(QPointF(10, 10), collapsed->sizeThatFits(QSizeF(300, 0))));
    card.addSubview(collapsed);
    auto* expanded = new MZRExpandableLabel(QRectF(10, 0, 300, 0));
    expanded->setMaxAllowedLength(100);
    expanded->setTruncatedLength(80);
    expanded->setExpanded(true);
    // text() gives the full text, not the shortened one, so this label has something to expand.
    expanded->setText(collapsed->text());
    expanded->setFrame(QRectF(QPointF(10, collapsed->frame().bottom() + 20), expanded->sizeThatFits(QSizeF(300, 0))));
    card.addSubview(expanded);
    auto* button = new MZRBorderedButton(Button::ButtonType::Custom, QRectF(10, expanded->frame().bottom() + 20, 160, 36));
    button->setTitle(QStringLiteral("Alle Rezensionen"));
    button->setTitleColor(Color::fromQColor(QColor(0, 110, 180)));
    card.addSubview(button);
    card.show();

    const QString path = testsupport::screenshotPath(QStringLiteral("mzr-kit-labels-and-button.png"));
    ASSERT_TRUE(testsupport::screenshot(&card, path));
    const QImage shot(path);
    // Positions in the view are used as pixel positions, which holds only for a shot at a scale of
    // 1.
    const QPoint onTheOutline(qRound(button->frame().center().x()), qRound(button->frame().top()));
    EXPECT_EQ(shot.pixelColor(onTheOutline).blue(), 180) << "the outline runs along the top edge";
    EXPECT_GT(expanded->frame().height(), collapsed->frame().height());
}
