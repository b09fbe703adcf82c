/*
 * Checks the plain data behind floating alerts: the alert value, its action objects and the
 * layouts that hold colours and fonts. No window is needed, since the tests only build objects and
 * compare them. Alerts compare by identifier and copy by value while sharing their actions, and
 * layouts are separate objects that can be edited one by one. The app's layouts take their fonts
 * and colours from the shared theme, so the test that reads those values installs one first.
 */
#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertLayout.h"
#include "InstalledTheme.h"
#include "MZRFloatingAlertLayout.h"

#include <QSet>

#include <gtest/gtest.h>

#include <unordered_set>

using platform::ui::Color;

namespace {

GVKFloatingAlert alert(const QString& identifier, const QString& title = {}, qint64 style = 0)
{
    GVKFloatingAlert result(identifier);
    result.setTitle(title);
    result.setStyle(style);
    return result;
}

} // namespace

TEST(FloatingAlert, IdentityIsTheIdentifierAlone)
{
    const GVKFloatingAlert a = alert(QStringLiteral("A"), QStringLiteral("one"), 0);
    // This one differs from the first alert in title, style and message but not in identifier,
    // while the third alert differs in the identifier alone.
    GVKFloatingAlert sameIdentifier = alert(QStringLiteral("A"), QStringLiteral("two"), 1);
    sameIdentifier.setMessage(QStringLiteral("other message"));
    const GVKFloatingAlert b = alert(QStringLiteral("B"), QStringLiteral("one"), 0);

    EXPECT_EQ(a, sameIdentifier);
    // Equal alerts must hash alike, or a hash set could keep both of them.
    EXPECT_EQ(qHash(a), qHash(sameIdentifier));
    EXPECT_FALSE(a == b);
    // Three alerts go in and two stay, because the two called "A" count as one. The Qt and the
    // standard set use different hash hooks, so both are tried.
    EXPECT_EQ(QSet<GVKFloatingAlert>({a, sameIdentifier, b}).size(), 2);
    EXPECT_EQ(std::unordered_set<GVKFloatingAlert>({a, sameIdentifier, b}).size(), 2u);
}

TEST(FloatingAlert, AlertWithoutIdentifierEqualsOnlyItself)
{
    // The braces matter: with round brackets this line would declare a function instead of an
    // object.
    const GVKFloatingAlert first{QString()};
    const GVKFloatingAlert second{QString()};
    EXPECT_TRUE(first == first);
    EXPECT_FALSE(first == second);
    // Unlike ==, this method says no even for the very same object when the identifier is missing.
    EXPECT_FALSE(first.isEqualToFlaotingAlertInfo(first));
}

TEST(FloatingAlert, CopySharesItsActionObjectsAndEqualsItsSource)
{
    GVKFloatingAlert source(QStringLiteral("A"));
    source.setActions({GVKFloatingAlertAction::create(QStringLiteral("Retry"), {}),
                       GVKFloatingAlertAction::create(QStringLiteral("Settings"), {})});
    source.setClosable(true);
    source.setStyle(1);

    // The copy is taken before the title is set, so the later change must not show up in it.
    GVKFloatingAlert copy = source;
    source.setTitle(QStringLiteral("changed after copying"));

    EXPECT_EQ(copy, source);
    EXPECT_TRUE(copy.title().isEmpty());
    ASSERT_EQ(copy.actions().size(), 2);
    // Compares addresses: the copy refers to the same action objects, not to equal ones.
    EXPECT_EQ(copy.actions()[0].get(), source.actions()[0].get());
    EXPECT_EQ(copy.actions()[1].get(), source.actions()[1].get());
    EXPECT_TRUE(copy.isClosable());
    EXPECT_EQ(copy.style(), 1);
}

TEST(FloatingAlertAction, RunsItsBlockWithTheCompletionAndNothingWithoutOne)
{
    int completions = 0;
    // The block calls its completion at once, so the count can be checked without running an event
    // loop.
    GVKFloatingAlertAction withBlock(QStringLiteral("Retry"), [](GVKFloatingAlertAction::Completion done) { done(); });
    withBlock.executeWithCompletion([&] { ++completions; });
    EXPECT_EQ(completions, 1);

    GVKFloatingAlertAction withoutBlock(QStringLiteral("Nothing"), {});
    // Without a block the completion is dropped as well, so the count stays at 1. A caller that
    // waits for it hears nothing.
    withoutBlock.executeWithCompletion([&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST(FloatingAlertLayout, EveryFactoryCallGivesAnObjectOfItsOwn)
{
    const auto first = GVKFloatingAlertLayout::defaultLayout();
    const auto second = GVKFloatingAlertLayout::defaultLayout();
    ASSERT_NE(first, second);
    // Editing one layout must leave the other at its white background, which a shared default
    // object would not do.
    first->setBackgroundColor(Color::redColor());
    EXPECT_EQ(second->backgroundColor(), Color::fromWhite(1.0f));
    EXPECT_NE(GVKFloatingAlertLayout::warningLayout(), GVKFloatingAlertLayout::warningLayout());
    EXPECT_NE(MZRFloatingAlertLayout::defaultLayout(), MZRFloatingAlertLayout::defaultLayout());

    const auto warning = GVKFloatingAlertLayout::warningLayout();
    EXPECT_EQ(warning->titleColor(), Color(1.0f, 0, 0));
    EXPECT_EQ(warning->buttonBorderColor(), Color(0.75f, 0, 0));
    EXPECT_EQ(warning->backgroundColor(), Color::fromWhite(1.0f));
}

TEST(FloatingAlertLayout, AppWarningLookChangesOnlyTheTitleAndTheMessageColour)
{
    // Every colour and size here is different, so an expected value points to a single entry. A
    // font names its colour by key: FFaH1 leads to C1 and so to #111111. The theme needs a named
    // variable, because a temporary would put the old theme back at the end of the statement.
    const InstalledTheme theme(GVKTheme::themeWithDictionary(QVariantMap{
        {QStringLiteral("colors"),
         QVariantMap{{QStringLiteral("CB2"), QStringLiteral("#CCCCCC")}, {QStringLiteral("CPr"), QStringLiteral("#AA0000")},
                     {QStringLiteral("C1"), QStringLiteral("#111111")}, {QStringLiteral("C2"), QStringLiteral("#222222")},
                     {QStringLiteral("C3"), QStringLiteral("#333333")}, {QStringLiteral("C4"), QStringLiteral("#444444")}}},
        {QStringLiteral("fonts"),
         QVariantMap{{QStringLiteral("FFaH1"), QVariantMap{{QStringLiteral("font"), QStringLiteral("system")}, {QStringLiteral("size"), 16}, {QStringLiteral("color"), QStringLiteral("C1")}}},
                     {QStringLiteral("FFaH2"), QVariantMap{{QStringLiteral("font"), QStringLiteral("system")}, {QStringLiteral("size"), 18}, {QStringLiteral("color"), QStringLiteral("C2")}}},
                     {QStringLiteral("FFaCt"), QVariantMap{{QStringLiteral("font"), QStringLiteral("system")}, {QStringLiteral("size"), 13}, {QStringLiteral("color"), QStringLiteral("C3")}}},
                     {QStringLiteral("FB3"), QVariantMap{{QStringLiteral("font"), QStringLiteral("system")}, {QStringLiteral("size"), 15}, {QStringLiteral("color"), QStringLiteral("C4")}}}}},
    }));

    const auto look = MZRFloatingAlertLayout::defaultLayout();
    const auto warning = MZRFloatingAlertLayout::warningLayout();

    EXPECT_EQ(look->titleColor(), GVKTheme::colorWithHexString(QStringLiteral("#111111")));
    // The warning title comes from FFaH2, which shows in both its colour C2 (#222222) and its size
    // of 18. The normal title uses C1.
    EXPECT_EQ(warning->titleColor(), GVKTheme::colorWithHexString(QStringLiteral("#222222")));
    EXPECT_EQ(warning->titleFont().pointSize(), 18);
    // Only the message colour changes, to CPr. The font stays that of the normal look, as the next
    // check shows.
    EXPECT_EQ(warning->textColor(), GVKTheme::colorWithHexString(QStringLiteral("#AA0000")));
    EXPECT_EQ(warning->textFont(), look->textFont());
    EXPECT_EQ(warning->actionButtonTitleFont(), look->actionButtonTitleFont());
    EXPECT_EQ(warning->actionButtonTitleColor(), GVKTheme::colorWithHexString(QStringLiteral("#444444")));
    EXPECT_EQ(warning->buttonBorderColor(), GVKTheme::colorWithHexString(QStringLiteral("#CCCCCC")));
    EXPECT_EQ(warning->backgroundColor(), Color::whiteColor());
}
