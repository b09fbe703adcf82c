/*
 * Checks functions that shorten texts by length or by drawn width, examine and combine strings,
 * fill placeholders in translated texts and write dates for display. The truncation tests use
 * texts with emoji and combining accents, and the width test works out the right answer on its own
 * by walking the character boundaries. Several tests depend on process-wide state: the strings
 * table, the default QLocale and the clock. They set it before calling the function under test,
 * and the table and the locale are put back afterwards so that later tests see the former values.
 */
#include "MZRDisplayDateFormat.h"
#include "MZRLocalizedFormat.h"
#include "MZRStringAddition.h"
#include "MZRTruncateToWidth.h"

#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Font.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using platform::ui::Font;

namespace {

// A single UTF-16 code unit, which is why chopping one unit off a result removes exactly the
// ellipsis.
const QString kEllipsis = QStringLiteral("\u2026");

// Texts where a cut by code units would split a character.
const QString kEmojiTitle = QStringLiteral("Kochen mit \U0001F600 und \U0001F468\u200D\U0001F469\u200D\U0001F467 "
                                           "Cafe\u0301 fu\u0308r alle \U0001F1E9\U0001F1EA Tage");

bool isGraphemeBoundary(const QString& text, qsizetype position)
{
    // The position counts UTF-16 code units. Position 0 has to pass as a boundary, since narrow
    // widths keep an empty prefix.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// The strings tables as a test wants them, put back afterwards.
class Texts {
public:
    // setMainBundle() hands back the bundle it replaces, so one call both installs the table and
    // saves the former bundle.
    explicit Texts(QHash<QString, QString> table)
        : m_previous(platform::LocalizedStrings::setMainBundle(
            std::make_shared<platform::LocalizedStrings>(std::move(table))))
    {
    }
    // Running in the destructor, this also restores the bundle when an ASSERT leaves the test
    // early.
    ~Texts() { platform::LocalizedStrings::setMainBundle(m_previous); }

private:
    // Shared ownership keeps the former bundle alive while it is not installed.
    std::shared_ptr<platform::LocalizedStrings> m_previous;
};

} // namespace

TEST(TruncateToLength, CutsOnlyTextsLongerThanTheMaximumAndNeverInsideACharacter)
{
    // The maximum decides whether a text is cut at all, and the length decides where. Twelve
    // characters against a maximum of 12 stay whole although the length is 10, while thirteen are
    // cut to ten.
    const QString twelve = QStringLiteral("abcdefghijkl");
    const QString face = QStringLiteral("\U0001F600");
    // Three emoji of two code units each and two joiners make eight units that count as one
    // character.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case {
        QString text;
        qsizetype length;
        qsizetype maximum;
        QString expected;
    };
    // A cut inside a character moves back to its start. Nine "a" and a face put unit 10 in the
    // middle of the face, so nine units stay. Unit 5 lies inside the family that starts at 2, so
    // "ab" stays. Unit 4 of "Café" separates the "e" from its accent, so "Caf" stays. Negative
    // lengths act like 0, and an empty text is not longer than a maximum of 0, so it gets no
    // ellipsis.
    const QList<Case> cases{
        {twelve, 10, 12, twelve},
        {twelve + u'm', 10, 12, QStringLiteral("abcdefghij") + kEllipsis},
        {twelve + u'm', 20, 12, twelve + u'm' + kEllipsis}, // a cut beyond the end keeps it all
        {twelve + u'm', 0, 12, kEllipsis},
        {twelve + u'm', -3, 12, kEllipsis},
        {QStringLiteral("aaaaaaaaa") + face + QStringLiteral("bbb"), 10, 12, QStringLiteral("aaaaaaaaa") + kEllipsis},
        {QStringLiteral("ab") + family + QStringLiteral("cdef"), 5, 8, QStringLiteral("ab") + kEllipsis},
        {QStringLiteral("Cafe\u0301s"), 4, 4, QStringLiteral("Caf") + kEllipsis},
        {QString(), 5, 0, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mzr_stringByTruncatingToLength(c.text, c.length, c.maximum), c.expected)
            << c.text.toStdString() << " " << c.length << "/" << c.maximum;
    }
}

TEST(TruncateToWidth, ATextThatFitsStaysAsItIsEvenWhenItFillsTheWidthExactly)
{
    const Font font = Font::systemFontOfSize(15);
    const QString title = QStringLiteral("Der kleine Prinz");
    // Measured with the same font the function gets, so this is the exact limit: a comparison that
    // demanded spare room would cut the title here.
    const double width = QFontMetricsF(font.toQFont()).horizontalAdvance(title);
    EXPECT_EQ(mzr_stringByTruncatingToWidth(title, width, font), title);
    EXPECT_EQ(mzr_stringByTruncatingToWidth(title, width + 40, font), title);
    // Nothing is wider than -1, yet an empty text must not turn into an ellipsis.
    EXPECT_EQ(mzr_stringByTruncatingToWidth(QString(), -1, font), QString());
}

TEST(TruncateToWidth, WithRoomForNothingOnlyTheEllipsisRemains)
{
    const Font font = Font::systemFontOfSize(15);
    const double ellipsisWidth = QFontMetricsF(font.toQFont()).horizontalAdvance(kEllipsis);
    // The ellipsis comes back even where it is wider than the width asked for, so a result can
    // exceed very small widths. At the last width one unit remains beside it, too little for the
    // first letter.
    for (const double width : {-10.0, 0.0, 1.0, ellipsisWidth, ellipsisWidth + 1})
        EXPECT_EQ(mzr_stringByTruncatingToWidth(kEmojiTitle, width, font), kEllipsis) << width;
}

// For every width: the longest prefix on a grapheme boundary that fits next to "…" is
// found (checked by walking all boundaries), and its last character gives way to "…".
TEST(TruncateToWidth, KeepsTheLongestFittingPrefixCutAtACharacterBoundary)
{
    const Font font = Font::systemFontOfSize(15);
    const QFontMetricsF metrics(font.toQFont());
    const double ellipsisWidth = metrics.horizontalAdvance(kEllipsis);
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, kEmojiTitle);
    // toNextBoundary() returns -1 after the end, which stops the loop. The list therefore starts
    // with 0 and ends with the full length.
    for (qsizetype p = 0; p >= 0; p = finder.toNextBoundary())
        boundaries.append(p);

    const double fullWidth = metrics.horizontalAdvance(kEmojiTitle);
    // The loop stays below the full width, because at that width the text is returned uncut and
    // has no ellipsis to check.
    for (double width = 1; width < fullWidth; width += 3.5) {
        const QString result = mzr_stringByTruncatingToWidth(kEmojiTitle, width, font);
        ASSERT_TRUE(result.endsWith(kEllipsis)) << width;
        const QString kept = result.chopped(1);
        EXPECT_TRUE(kEmojiTitle.startsWith(kept));
        EXPECT_TRUE(isGraphemeBoundary(kEmojiTitle, kept.size())) << width;

        // Every boundary is measured instead of stopping at the first that does not fit, so the
        // answer does not rest on prefixes growing steadily wider. Below the ellipsis width none
        // fits and 0 remains.
        qsizetype longest = 0;
        for (const qsizetype b : boundaries) {
            if (metrics.horizontalAdvance(kEmojiTitle.left(b)) <= width - ellipsisWidth)
                longest = std::max(longest, b);
        }
        // The search finds an entry in any case: the value is either 0, the first boundary, or was
        // taken from the list.
        const auto at = std::find(boundaries.begin(), boundaries.end(), longest);
        // One boundary is given up beyond what fits. If "Koc" is the longest fitting prefix, the
        // boundary before 3 is 2 and the result is "Ko…". At 0 there is no earlier boundary to
        // step to.
        const qsizetype expected = at == boundaries.begin() ? 0 : *(at - 1);
        EXPECT_EQ(kept.size(), expected) << width;
        // Under this width even the lone ellipsis is too wide, so the limit can be required only
        // from here on. The small tolerance allows for rounding, as the joined text is measured
        // anew.
        if (width >= ellipsisWidth) {
            EXPECT_LE(metrics.horizontalAdvance(result), width + 0.01) << width;
        }
    }
}

TEST(StringAddition, EMailAddressesMustStandAloneWithATopLevelDomainOfTwoOrMoreLetters)
{
    // Blanks and line breaks around the address are ignored, but other text around it makes it
    // invalid, so an address inside a sentence does not count. The last part of the domain must be
    // letters, at least two: "d" and "d3" both fail.
    const QList<QPair<QString, bool>> cases{
        {QStringLiteral("leser@example.de"), true},
        {QStringLiteral("Vor.Name+buch@mail.example.COM"), true},
        {QStringLiteral("leser@buchladen.online"), true},
        {QStringLiteral("leser@kiez.berlin"), true},
        {QStringLiteral("  leser@example.de \n"), true},
        {QStringLiteral("x y@z.de (work)"), false},
        {QStringLiteral("mail leser@example.de"), false},
        {QStringLiteral("leser@example.de>"), false},
        {QStringLiteral("leser@example"), false},
        {QStringLiteral("leser@example.d"), false},
        {QStringLiteral("leser@example.d3"), false},
        {QStringLiteral("@example.de"), false},
        {QStringLiteral("   "), false},
        {QString(), false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(mzr_isValidEmailAddress(text), valid) << text.toStdString();
}

TEST(StringAddition, WordsHoldALetterOrADigit)
{
    // An apostrophe does not split a word, so "Don't panic, 42!" has three. A dash, comma or emoji
    // standing alone is not counted, which leaves four words in the greeting from Köln.
    const QList<QPair<QString, qsizetype>> cases{
        {QString(), 0},
        {QStringLiteral("    "), 0},
        {QStringLiteral(" -- , !"), 0},
        {QStringLiteral("a b, c"), 3},
        {QStringLiteral("Don't panic, 42!"), 3},
        {QStringLiteral("Schöne Grüße \U0001F600 aus Köln"), 4},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(mzr_numberOfWords(text), words) << text.toStdString();
}

TEST(StringAddition, ListDifferenceKeepsOrderAndDropsRepeats)
{
    EXPECT_EQ(mzr_arrayMinusArray(QStringList{"a", "b", "a", "c"}, QStringList{"c"}), (QStringList{"a", "b"}));
    EXPECT_EQ(mzr_arrayMinusArray(QList<int>{1, 2}, QList<int>{}), (QList<int>{1, 2}));
    // One entry in the second list removes all its equals from the first, so this is not a
    // difference by count.
    EXPECT_TRUE(mzr_arrayMinusArray(QList<int>{1, 1}, QList<int>{1}).isEmpty());
}

TEST(StringAddition, IndexPathIdentifiersEndEveryIndexWithADash)
{
    EXPECT_EQ(mzr_identifier(QList<int>{2, 5}), QStringLiteral("2-5-"));
    EXPECT_EQ(mzr_identifier(QList<int>{7}), QStringLiteral("7-"));
    EXPECT_EQ(mzr_identifier(QList<int>{}), QString());
    using platform::ui::IndexPath;
    // forRow() takes the row first and the section second, but the identifier starts with the
    // section, as the list {2, 5} does.
    EXPECT_EQ(mzr_identifier(IndexPath::forRow(5, 2)), QStringLiteral("2-5-"));
    EXPECT_EQ(mzr_identifier(IndexPath{7}), QStringLiteral("7-"));
    EXPECT_EQ(mzr_identifier(IndexPath()), QString());
    // Without separators both paths would read "123".
    EXPECT_NE(mzr_identifier(IndexPath{1, 23}), mzr_identifier(IndexPath{12, 3})) << "the dashes keep keys apart";
    EXPECT_TRUE(mzr_containsString(QStringLiteral("Taschenbuch"), QStringLiteral("buch")));
    EXPECT_FALSE(mzr_containsString(QStringLiteral("Taschenbuch"), QStringLiteral("Buch")));
}

TEST(LocalizedFormat, OutsideTextIsInsertedOnceAndNeverReadAsAPlace)
{
    // The table mixes the placeholder styles the function has to understand: "%@" filled in order,
    // "%2$@" by number, Qt's "%1", and "%%" for a percent sign.
    const Texts texts({{QStringLiteral("offline_title"), QStringLiteral("Keine Verbindung zu %@")},
                       {QStringLiteral("two"), QStringLiteral("%@ und %@")},
                       {QStringLiteral("numbered"), QStringLiteral("%2$@ vor %1$@ (100%%)")},
                       {QStringLiteral("qt"), QStringLiteral("%1 / %2")},
                       {QStringLiteral("plain"), QStringLiteral("Ohne Platz")}});
    // The argument itself contains placeholders. Filling in one argument after another would put
    // the second into the "%1" or "%@" that the first brought along, so the format must be read in
    // a single pass.
    const QString sneaky = QStringLiteral("Shop %1 %2 %@");
    EXPECT_EQ(mzr_localizedStringWithFormat(QStringLiteral("offline_title"), sneaky),
              QStringLiteral("Keine Verbindung zu Shop %1 %2 %@"));
    EXPECT_EQ(mzr_localizedStringWithFormat(QStringLiteral("two"), sneaky, QStringLiteral("B")),
              QStringLiteral("Shop %1 %2 %@ und B"));
    // The second argument goes into "%2$@" and comes first. Both look like Qt placeholders and
    // must survive as plain text.
    EXPECT_EQ(mzr_localizedStringWithFormat(QStringLiteral("numbered"), QStringLiteral("%2"), QStringLiteral("%1")),
              QStringLiteral("%1 vor %2 (100%)"));
    EXPECT_EQ(mzr_localizedStringWithFormat(QStringLiteral("qt"), sneaky, QStringLiteral("x")),
              QStringLiteral("Shop %1 %2 %@ / x"));
    // Arguments without a place in the text are dropped, not appended.
    EXPECT_EQ(mzr_localizedStringWithFormat(QStringLiteral("plain"), sneaky), QStringLiteral("Ohne Platz"));
    // A missing key shows the key itself, filled with nothing.
    EXPECT_EQ(mzr_localizedStringWithFormat(QStringLiteral("missing_key"), sneaky), QStringLiteral("missing_key"));
}

TEST(DisplayDate, DateAndTimeUseWesternDigitsAndTwentyFourHoursInAnyLocale)
{
    // A default-constructed QLocale is the current default. The checks up to its restoration are
    // EXPECTs, which do not leave the test; a failing ASSERT would leave the Arabic locale set for
    // later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime afternoon(QDate(2016, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
    EXPECT_EQ(mzr_dateTimeString(afternoon), QStringLiteral("05.03.2016, 14:07"));
    EXPECT_EQ(mzr_timeString(afternoon), QStringLiteral("14:07:09"));
    EXPECT_EQ(mzr_dateTimeString(QDateTime()), QString(""));
    QLocale::setDefault(previous);
}

TEST(DisplayDate, VerboseDatesNameTheLastThreeDaysAndGiveTheWeekdayBeforeThem)
{
    testsupport::TemporaryHome home(true);
    // The clock has to be set before the current time is read from it below, because all the other
    // dates are counted from that.
    home.clock().setNow(QDateTime(QDate(2026, 3, 12), QTime(9, 30), Qt::LocalTime));
    const Texts texts({{QStringLiteral("generic_date_today"), QStringLiteral("Heute")},
                       {QStringLiteral("generic_date_yesterday"), QStringLiteral("Gestern")},
                       {QStringLiteral("generic_date_day_before_yesterday"), QStringLiteral("Vorgestern")}});
    const QDateTime now = home.clock().now();
    EXPECT_EQ(mzr_verboseDateString(now.addSecs(-9 * 3600)), QStringLiteral("Heute"));
    EXPECT_EQ(mzr_verboseDateString(now.addDays(-1)), QStringLiteral("Gestern"));
    // Calendar days decide, not blocks of 24 hours: midnight on the 10th is 2 days, 9 hours and 30
    // minutes back and has a name, while 23:59 on the 9th is one minute further and gets weekday
    // and date.
    EXPECT_EQ(mzr_verboseDateString(QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::LocalTime)),
              QStringLiteral("Vorgestern"));
    const QDate threeDaysAgo(2026, 3, 9);
    // Only the end is compared, since the weekday's name depends on the language in use.
    EXPECT_TRUE(mzr_verboseDateString(QDateTime(threeDaysAgo, QTime(23, 59), Qt::LocalTime)).endsWith(QStringLiteral(", 09.03.2026")));
    EXPECT_TRUE(mzr_verboseDateString(now.addDays(-3)).endsWith(QStringLiteral("09.03.2026")));
}

// Dates read in the app's language, as its texts do, whatever the machine's locale; a
// machine that speaks that language keeps its country's way of writing them.
TEST(DisplayDate, DatesFollowTheAppsLanguageOnAnyMachineLocale)
{
    testsupport::TemporaryHome home(true);
    home.clock().setNow(QDateTime(QDate(2026, 3, 12), QTime(9, 30), Qt::LocalTime));
    const QLocale machine;
    // This first call serves to save the bundle that was installed before the test.
    const auto previous = platform::LocalizedStrings::setMainBundle(nullptr);
    const QDateTime mayDay(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime);
    // The short date follows the locale if its language is one of the app's, so the American and
    // British forms differ. The French and the C locale get the German form. In the verbose date
    // only the weekday changes with the language, and its numbers keep the dotted order.
    const struct {
        QLocale locale;
        const char* date;
        const char* verbose;
    } cases[] = {
        {QLocale::c(), "01.05.2024", "Mittwoch, 01.05.2024"},
        {QLocale(QStringLiteral("de_DE")), "01.05.2024", "Mittwoch, 01.05.2024"},
        {QLocale(QStringLiteral("fr_FR")), "01.05.2024", "Mittwoch, 01.05.2024"},
        {QLocale(QStringLiteral("en_US")), "5/1/2024", "Wednesday, 01.05.2024"},
        {QLocale(QStringLiteral("en_GB")), "01/05/2024", "Wednesday, 01.05.2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Dropped after the locale is set and in every round, so that no strings table from the
        // round before carries over.
        platform::LocalizedStrings::setMainBundle(nullptr);
        EXPECT_EQ(mzr_dateString(mayDay), QString::fromUtf8(c.date));
        EXPECT_EQ(mzr_verboseDateString(mayDay), QString::fromUtf8(c.verbose));
        EXPECT_EQ(mzr_dateTimeString(mayDay), QStringLiteral("01.05.2024, 12:00"));
    }
    QLocale::setDefault(machine);
    platform::LocalizedStrings::setMainBundle(previous);
}
