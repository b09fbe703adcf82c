/*
 * Checks a theme that turns names into colours and fonts, and the functions that apply them to
 * views. A font class name leads to an entry in the "fonts" section, whose colour name leads to
 * the "colors" section, where a hex text becomes the colour. Lookups use one shared theme and the
 * current device idiom, both process-wide, so the fixture installs its own theme before each test
 * and resets both afterwards. The view tests compare the result with a direct lookup of the same
 * name and check what stays when a name does not resolve.
 */
#include "GVKTheme.h"
#include "GVKTextInputTheming.h"
#include "GVKTheming.h"

#include "foundation/Device.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::ui;
using platform::Device;

namespace {

// Log lines written while it lives.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the object must stay where it is until the
    // destructor replaces the sink. The list is declared before the saved sink and therefore
    // already exists when the constructor installs the new one.
    LogCapture() : m_previous(platform::log::setSink([this](const QString& line) { lines << line; })) {}
    ~LogCapture() { platform::log::setSink(m_previous); }
    QStringList lines;

private:
    platform::log::Sink m_previous;
};

// The colour is the name of an entry in the "colors" section, not a hex value.
QVariantMap fontEntry(const QString& font, double size, const QString& color)
{
    return {{"font", font}, {"size", size}, {"color", color}};
}

// Several entries are unusable by design, and tests rely on that: "CWeird" has five digits,
// "CNumber" is not text, "FMissingFont" names no available family and "FMissingColor" points to no
// colour. "FH1" exists with and without a device suffix, "FTab" only with one, which tells the
// lookup order apart.
const QVariantMap kTheme{
    {"colors",
     QVariantMap{{"CB1", "#333333"}, {"CP", "#2E6B5E"}, {"CEm", "#C00"}, {"CWeird", "12345"}, {"CNumber", 7}}},
    {"fonts",
     QVariantMap{
         {"FH1", fontEntry("system-bold", 20, "CB1")},
         {"FH1_iPad", fontEntry("system-bold", 28, "CB1")},
         {"FTab_iPad", fontEntry("system-medium", 10, "CB1")},
         {"FTab_iPhone", fontEntry("system", 9, "CB1")},
         {"FPad", fontEntry("system", 12, "CB1")},
         {"FLink", fontEntry("system-semibold", 15, "CP")},
         {"FSerif", fontEntry("DejaVu Serif-Bold", 18, "CB1")},
         {"FMissingFont", fontEntry("Nowhere Sans", 18, "CB1")},
         {"FMissingColor", fontEntry("system", 15, "CNowhere")},
         {"FOdd", fontEntry("system", 13.3, "CB1")},
         {"FSpaced", QVariantMap{{"font", "system"}, {"size", 15}, {"color", "CB1"}, {"lineSpacing", 4}}},
     }},
};

class Theme : public ::testing::Test {
protected:
    // The setter returns the theme it replaces, which is kept for TearDown.
    void SetUp() override { previous = GVKTheme::setSharedInstance(GVKTheme::themeWithDictionary(kTheme)); }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so neither the theme nor a tablet idiom set by
        // a test reaches the next one.
        GVKTheme::setSharedInstance(previous);
        Device::setIdiom(Device::Idiom::Phone);
    }
    std::shared_ptr<GVKTheme> previous;
};

// --- Colour values -------------------------------------------------------------------

struct HexCase {
    const char* text;
    Color expected;
};

TEST(ThemeColors, HexValuesInEveryForm)
{
    // In the short forms each digit is doubled: "#f0a" is FF, 00, AA, and AA is 170. With four or
    // eight digits the alpha comes first, so "#8F00" has alpha 0x88, which is 136, and pure red.
    // Any leading "#" signs are dropped, and digits that are not hexadecimal count as 0, which
    // makes "GG0000" an opaque black.
    const QList<HexCase> cases{
        {"#FFF", Color(1, 1, 1, 1)},
        {"FFFFFF", Color(1, 1, 1, 1)},
        {"80FF0000", Color(1, 0, 0, 128 / 255.0f)},
        {"#f0a", Color(1, 0, 170 / 255.0f, 1)},
        {"FF00AA", Color(1, 0, 170 / 255.0f, 1)},
        {"#8F00", Color(1, 0, 0, 136 / 255.0f)},
        {"##2e6b5e", Color(0x2E / 255.0f, 0x6B / 255.0f, 0x5E / 255.0f, 1)},
        {"GG0000", Color(0, 0, 0, 1)},
    };
    for (const HexCase& c : cases)
        EXPECT_EQ(GVKTheme::colorWithHexString(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ThemeColors, OtherLengthsAreLoggedAndGiveATransparentColour)
{
    for (const QString& text : {QStringLiteral("#12345"), QStringLiteral("1234567"), QStringLiteral("")}) {
        // A fresh capture in each round keeps the count at the lines of one call.
        LogCapture log;
        const Color color = GVKTheme::colorWithHexString(text);
        EXPECT_TRUE(color.isValid()) << "a colour, not none";
        EXPECT_EQ(color, Color(0, 0, 0, 0)) << text.toStdString();
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].endsWith(QStringLiteral("Color value %1 is invalid.  It should be a hex value of the "
                                                         "form #RBG, #ARGB, #RRGGBB, or #AARRGGBB")
                                              .arg(text)))
            << log.lines[0].toStdString();
    }
    // A null QString and an empty one differ here: the empty text above is a bad value that gives
    // a transparent colour, the null one gives an invalid colour and no colour at all.
    EXPECT_FALSE(GVKTheme::colorWithHexString(QString()).isValid()) << "no text, no colour";
}

TEST_F(Theme, NamedColoursComeFromTheColoursSection)
{
    // "#C00" doubles to CC, and 204 / 255 is 0.8.
    EXPECT_EQ(gvk_colorWithName("CEm"), Color(0.8f, 0, 0, 1));
    EXPECT_FALSE(gvk_colorWithName("CNowhere").isValid());
    EXPECT_FALSE(gvk_colorWithName("CNumber").isValid()) << "a value that is not text names no colour";
    // The name is found but its value has the wrong length, so the result is the valid transparent
    // colour, unlike the invalid one for an unknown name.
    EXPECT_EQ(gvk_colorWithName("CWeird"), Color(0, 0, 0, 0));
}

// --- Font classes ----------------------------------------------------------------------

struct FontCase {
    const char* name;
    Device::Idiom idiom;
    double size; // 0: no font
    Font::Weight weight;
};

TEST_F(Theme, FontClassesResolveForTheDevice)
{
    // The plain name is looked up first and the device suffix only after it, so "FH1" stays at 20
    // points on a tablet although "FH1_iPad" says 28. A font family that cannot be found gives no
    // font instead of a substitute.
    const QList<FontCase> cases{
        {"FH1", Device::Idiom::Pad, 20, Font::Weight::Bold},      // the shared entry wins over "_iPad"
        {"FTab", Device::Idiom::Pad, 10, Font::Weight::Medium},   // only per device
        {"FTab", Device::Idiom::Phone, 9, Font::Weight::Regular},
        {"FPad", Device::Idiom::Phone, 12, Font::Weight::Regular},
        {"FNowhere", Device::Idiom::Phone, 0, Font::Weight::Regular},
        {"FMissingFont", Device::Idiom::Phone, 0, Font::Weight::Regular},
    };
    for (const FontCase& c : cases) {
        // The idiom has to be set before the lookup, which picks the entry for the device.
        Device::setIdiom(c.idiom);
        const Font font = gvk_fontWithName(c.name);
        SCOPED_TRACE(std::string(c.name) + (c.idiom == Device::Idiom::Pad ? " on a tablet" : " on a phone"));
        if (c.size == 0) {
            EXPECT_TRUE(font.isNull());
            continue;
        }
        EXPECT_EQ(font.pointSize(), c.size);
        EXPECT_EQ(font.weight(), c.weight);
        EXPECT_EQ(font.family(), Font::systemFontFamily());
    }
}

TEST_F(Theme, AFontClassOnlyForTheTabletIsNoneOnThePhone)
{
    const auto theme = GVKTheme::themeWithDictionary(
        {{"fonts", QVariantMap{{"FTab_iPad", fontEntry("system", 10, "CB1")}}}, {"colors", QVariantMap{}}});
    // The same theme object answers differently once the idiom changes, so the device is consulted
    // at each lookup and not when the theme is made.
    Device::setIdiom(Device::Idiom::Pad);
    EXPECT_FALSE(theme->fontWithName("FTab").isNull());
    Device::setIdiom(Device::Idiom::Phone);
    EXPECT_TRUE(theme->fontWithName("FTab").isNull());
}

TEST_F(Theme, SystemFontWeightsByIdentifier)
{
    const auto theme = GVKTheme::sharedInstance();
    // Size and colour stay the same, so the identifier alone decides what differs between these
    // fonts.
    const auto fontOf = [&](const QString& name) { return theme->fontFromFontInfo(fontEntry(name, 17, "CB1")); };
    EXPECT_EQ(fontOf("system-bold"), Font::systemFontOfSize(17, Font::Weight::Bold));
    EXPECT_EQ(fontOf("system"), Font::systemFontOfSize(17));
    EXPECT_EQ(fontOf("system-light"), Font::systemFontOfSize(17)) << "not one of the eight: regular";
    EXPECT_EQ(fontOf("system-Bold"), Font::systemFontOfSize(17)) << "identifiers are case-sensitive";
    EXPECT_EQ(fontOf("system-ultralight").weight(), Font::Weight::UltraLight);
    EXPECT_EQ(fontOf("system-black").weight(), Font::Weight::Black);
    // An absent entry gives a null font, so a failed lookup of the font info can be passed
    // straight on.
    EXPECT_TRUE(theme->fontFromFontInfo(std::nullopt).isNull());
}

TEST_F(Theme, NamedFontsAndSinglePrecisionSizes)
{
    // The part after the dash is the weight, the part before it the family. The family must be
    // available where the test runs, since one that is not found gives no font.
    const Font serif = gvk_fontWithName("FSerif");
    EXPECT_EQ(serif.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(serif.weight(), Font::Weight::Bold);
    // Sizes pass through a float, and 13.3f widened to double is about 13.3000002, so a comparison
    // with the double 13.3 would fail.
    EXPECT_EQ(gvk_fontWithName("FOdd").pointSize(), static_cast<double>(13.3f));
}

TEST_F(Theme, AColourOverrideReplacesTheClassColour)
{
    EXPECT_EQ(gvk_colorOfFontWithName("FH1"), gvk_colorWithName("CB1"));
    // A "+" after the class name adds the name of a colour that replaces the one in the entry. The
    // font is still that of the class.
    EXPECT_EQ(gvk_colorOfFontWithName("FH1+CP"), gvk_colorWithName("CP"));
    EXPECT_EQ(gvk_fontWithName("FH1+CP"), gvk_fontWithName("FH1"));
    EXPECT_EQ(gvk_colorOfFontWithName("FH1+CB1+CP"), gvk_colorWithName("CP")) << "the last part is the colour";
    // The override does not rescue an unknown class: without an entry there is nothing to put the
    // colour into.
    EXPECT_FALSE(GVKTheme::sharedInstance()->fontInfoWithName("FNowhere+CP").has_value());
}

TEST(ThemeMissing, WithoutAThemeLookupsLogAndFindNothing)
{
    // This test does not use the fixture, so it takes the shared theme away and puts it back
    // itself.
    const auto previous = GVKTheme::setSharedInstance(nullptr);
    LogCapture log;
    EXPECT_FALSE(gvk_colorWithName("CB1").isValid());
    EXPECT_TRUE(gvk_fontWithName("FH1").isNull());
    Label label;
    setFontClass(label, "FH1");
    EXPECT_EQ(fontClass(label), QString());
    // Restored before the ASSERT below, which would leave the test on failure and skip anything
    // after it.
    GVKTheme::setSharedInstance(previous);

    // The first line is read next, so an empty list has to end the test here.
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_TRUE(log.lines[0].endsWith("GVKTheme ERROR - setupThemeWithFile: was not called yet"));
}

TEST(ThemeFile, ReadsThePropertyListAndAnUnreadableFileGivesAnEmptyTheme)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Theme.plist");
    // The file holds the same dictionary the fixture uses, so values read from it can be checked
    // against the known hex texts.
    ASSERT_TRUE(platform::PropertyList::writeFile(path, kTheme));
    const auto previous = GVKTheme::setSharedInstance(nullptr);
    GVKTheme::setupThemeWithFile(path);
    EXPECT_EQ(gvk_colorWithName("CP"), GVKTheme::colorWithHexString("#2E6B5E"));

    // A file that cannot be read still replaces the shared theme. Colours of the theme loaded
    // before are gone afterwards, not kept as a fallback.
    GVKTheme::setupThemeWithFile(dir.filePath("missing.plist"));
    EXPECT_TRUE(GVKTheme::sharedInstance()->theme().isEmpty());
    EXPECT_FALSE(gvk_colorWithName("CP").isValid());
    GVKTheme::setSharedInstance(previous);
}

// --- Styling views ---------------------------------------------------------------------

TEST_F(Theme, AFontClassStylesALabelAndIsRemembered)
{
    Label label;
    setFontClass(label, "FH1+CP");
    EXPECT_EQ(fontClass(label), QStringLiteral("FH1+CP"));
    EXPECT_EQ(label.font(), gvk_fontWithName("FH1"));
    EXPECT_EQ(label.textColor(), gvk_colorWithName("CP"));

    // Font, colour and remembered name change together or not at all, so the remembered name goes
    // on describing what the label shows.
    setFontClass(label, "FNowhere");
    EXPECT_EQ(fontClass(label), QStringLiteral("FH1+CP")) << "an unknown class changes nothing";
    EXPECT_EQ(label.font(), gvk_fontWithName("FH1"));
    EXPECT_EQ(label.textColor(), gvk_colorWithName("CP"));

    // Here the class itself resolves and is applied. The colour then falls back to black instead
    // of staying as it was, unlike setColorName() with an unknown name.
    setFontClass(label, "FMissingColor");
    EXPECT_EQ(label.textColor(), Color::blackColor()) << "a colour that does not resolve gives the default";
}

TEST_F(Theme, FontNameAndColorNameApplyOnlyWhatResolves)
{
    Label label;
    // Red is not a colour of the test theme, so an unwanted colour change by the next call would
    // show.
    label.setTextColor(Color::redColor());
    setFontName(label, "FLink");
    EXPECT_EQ(label.font(), gvk_fontWithName("FLink"));
    EXPECT_EQ(label.textColor(), Color::redColor());
    EXPECT_EQ(fontClass(label), QString()) << "only setFontClass names the class";

    setColorName(label, "CNowhere");
    EXPECT_EQ(label.textColor(), Color::redColor());
    setColorName(label, "CP");
    EXPECT_EQ(label.textColor(), gvk_colorWithName("CP"));
}

TEST_F(Theme, AButtonTakesTheColourAsTintOrAsTitleColourByItsType)
{
    // For a system button the class colour becomes the tint, which its image view shows as well,
    // so title and icon match.
    Button system(Button::ButtonType::System);
    setFontClass(system, "FLink");
    EXPECT_EQ(fontClass(system), QStringLiteral("FLink"));
    EXPECT_EQ(system.titleLabel()->font(), gvk_fontWithName("FLink"));
    EXPECT_EQ(system.tintColor(), gvk_colorWithName("CP"));
    EXPECT_EQ(system.imageView()->tintColor(), gvk_colorWithName("CP"));

    // A custom button gets the colour as its title colour for the normal state and its tint is
    // left alone. setColorName() follows the same split.
    Button custom(Button::ButtonType::Custom);
    setFontClass(custom, "FLink");
    EXPECT_EQ(custom.titleColorForState(Button::Normal), gvk_colorWithName("CP"));
    EXPECT_NE(custom.tintColor(), gvk_colorWithName("CP"));

    setColorName(custom, "CEm");
    EXPECT_EQ(custom.titleColorForState(Button::Normal), gvk_colorWithName("CEm"));
}

TEST_F(Theme, BackgroundColourByName)
{
    View view;
    setBackgroundColorName(view, "CEm");
    EXPECT_EQ(backgroundColorName(view), QStringLiteral("CEm"));
    EXPECT_EQ(view.backgroundColor(), gvk_colorWithName("CEm"));

    // A name that does not resolve leaves both the colour and the remembered name, so the two
    // still agree.
    setBackgroundColorName(view, "CNowhere");
    EXPECT_EQ(backgroundColorName(view), QStringLiteral("CEm"));
    EXPECT_EQ(view.backgroundColor(), gvk_colorWithName("CEm"));

    // Setting the radius through this function also turns on clipping, which keeps content from
    // being drawn over the rounded corners.
    setCornerRadius(view, 6);
    EXPECT_TRUE(view.clipsToBounds());
    EXPECT_EQ(view.cornerRadius(), 6);
}

TEST_F(Theme, AttributesOfAFontClass)
{
    const std::optional<TextAttributes> plain = gvk_attributesForFontName("FH1");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->value(kFontAttributeName).value<Font>(), gvk_fontWithName("FH1"));
    // The colour travels inside a variant and is unpacked with Color::fromVariant() before
    // comparing.
    EXPECT_EQ(Color::fromVariant(plain->value(kForegroundColorAttributeName)), gvk_colorWithName("CB1"));
    // "FH1" has no "lineSpacing" entry, and the paragraph style then reads 0.
    EXPECT_EQ(plain->value(kParagraphStyleAttributeName).value<ParagraphStyle>().lineSpacing, 0);

    const AttributedString spaced = gvk_attributedStringWithFontName("Zeile", "FSpaced");
    EXPECT_EQ(spaced.attributesAtIndex(0).value(kParagraphStyleAttributeName).value<ParagraphStyle>().lineSpacing, 4);
    // "Zeile" has five characters, so index 4 is the last one, and equal attributes there and at 0
    // show that the end is covered.
    EXPECT_EQ(spaced.attributesAtIndex(4), spaced.attributesAtIndex(0)) << "over the whole text";

    EXPECT_FALSE(gvk_attributesForFontName("FNowhere").has_value());
    // An unknown class does not lose the text: it comes back as a string without attributes.
    EXPECT_TRUE(gvk_attributedStringWithFontName("Text", "FNowhere").attributesAtIndex(0).isEmpty());
}

} // namespace

// --- Labels, text fields and text views take font classes alike ---------------------

namespace {

// Deriving from the fixture gives each view type the test theme and the clean-up.
template <typename Styled> class ThemedText : public Theme {};
using TextViewKinds = ::testing::Types<Label, TextField, TextView>;
// The typed test below is compiled and run once per listed type. A type added to the list needs
// the same styling functions and the same font and text colour getters.
TYPED_TEST_SUITE(ThemedText, TextViewKinds);

} // namespace

TYPED_TEST(ThemedText, FontClassFontNameAndColorNameApplyOnlyWhatResolves)
{
    TypeParam view;
    setFontClass(view, "FH1+CP");
    EXPECT_EQ(fontClass(view), QStringLiteral("FH1+CP"));
    EXPECT_EQ(view.font(), gvk_fontWithName("FH1"));
    EXPECT_EQ(view.textColor(), gvk_colorWithName("CP"));

    setFontClass(view, "FNowhere");
    EXPECT_EQ(fontClass(view), QStringLiteral("FH1+CP")) << "an unknown class changes nothing";
    EXPECT_EQ(view.font(), gvk_fontWithName("FH1"));

    // From here the font and the remembered class differ: the view shows the font of "FLink" while
    // its class is still "FH1+CP".
    setFontName(view, "FLink");
    EXPECT_EQ(view.font(), gvk_fontWithName("FLink"));
    EXPECT_EQ(view.textColor(), gvk_colorWithName("CP")) << "the font name leaves the colour";
    EXPECT_EQ(fontClass(view), QStringLiteral("FH1+CP")) << "only setFontClass names the class";

    setColorName(view, "CNowhere");
    EXPECT_EQ(view.textColor(), gvk_colorWithName("CP"));
    setColorName(view, "CEm");
    EXPECT_EQ(view.textColor(), gvk_colorWithName("CEm"));

    // The view has the colour of "CEm" at this point, so black proves that the default was set and
    // not merely left over.
    setFontClass(view, "FMissingColor");
    EXPECT_EQ(view.textColor(), Color::blackColor()) << "a colour that does not resolve gives the default";
}

TEST(TextViewLocalization, TheTextBecomesTheTranslationOfTheKey)
{
    TextView view;
    view.setText(QStringLiteral("vorher"));
    setLocalizedText(view, QString());
    EXPECT_EQ(view.text(), QStringLiteral("vorher")) << "no key changes nothing";
    setLocalizedText(view, QStringLiteral("generic_button_title_cancel"));
    // Compared with the lookup itself and not with a fixed wording, so the check holds in
    // whichever language the table is.
    EXPECT_EQ(view.text(), platform::localizedString(QStringLiteral("generic_button_title_cancel")));
    setLocalizedText(view, QStringLiteral("no_such_key_anywhere"));
    // Asked with the empty string as value, a missing translation is the key itself.
    EXPECT_EQ(view.text(), QStringLiteral("no_such_key_anywhere"));
}
