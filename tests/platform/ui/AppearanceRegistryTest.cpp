/*
 * Checks how default settings, registered by class name, reach views and which entry wins when
 * several match. A test fills the registry, builds a small tree of bars, buttons and labels, and
 * reads the resulting colours back from the views. Entries are registered before the views join a
 * superview or are first shown, since those are the moments at which the tests expect them to be
 * applied. Several tests register the expected winner first, so that a rule of "last entry wins"
 * would fail them.
 */
#include "ui/AppearanceRegistry.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ui::AppearanceRegistry;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Label;
using platform::ui::View;

// Stand-ins for the app's bars: a bar, and a more special bar derived from it.
class TestNavigationBar : public View {
    Q_OBJECT
};
class TestOptionsNavigationBar : public TestNavigationBar {
    Q_OBJECT
};
class TestBarButton : public Button {
    Q_OBJECT
};

namespace {

class Appearance : public ::testing::Test {
protected:
    // The shared registry is a plain pointer to a member of this fixture. TearDown clears it
    // before the fixture is destroyed, so no later test can reach a registry that is gone.
    void SetUp() override { AppearanceRegistry::setShared(&registry); }
    void TearDown() override { AppearanceRegistry::setShared(nullptr); }

    // A new bar of the class with a new button of the class inside.
    template <typename Bar, typename ButtonClass>
    std::unique_ptr<View> barWithButton(ButtonClass** button)
    {
        // The caller owns the bar through the returned pointer. The button is handed out as a
        // plain pointer beside it, so it should be used only while the bar is alive.
        auto bar = std::make_unique<Bar>();
        *button = new ButtonClass;
        bar->addSubview(*button);
        return bar;
    }

    AppearanceRegistry registry;
};

// A class answers to its full name and to its plain name, never to part of a name.
TEST_F(Appearance, ClassNamesMatchWholeOrWithoutTheirNamespace)
{
    const struct {
        const char* className;
        bool matches;
    } cases[] = {
        {"platform::ui::Label", true}, {"Label", true},     {"ui::Label", false}, {"abel", false},
        {":Label", false},             {"LabelX", false},    {"", false},          {"QWidget", true},
    };
    // A fresh registry for each case keeps a marker from an earlier name from matching. It is
    // asked directly and never made the shared one. "QWidget" matches although it is not the
    // label's own class, because entries for base classes count too.
    for (const auto& c : cases) {
        AppearanceRegistry own;
        own.setValue(QLatin1String(c.className), QStringLiteral("marker"), 1);
        const Label label;
        EXPECT_EQ(own.settingsFor(label).contains(QStringLiteral("marker")), c.matches) << c.className;
    }
}

TEST_F(Appearance, AContainingClassEntryBeatsAPlainOne)
{
    const QString tint = View::kTintColorKey;
    registry.setValue(QStringLiteral("Button"), tint, Color::whiteColor().toVariant());
    // The button in the options bar matches both contained entries, as that bar is also a
    // TestNavigationBar. The red entry is registered before the blue one and must still win, so
    // the closeness of the class decides and not the order.
    registry.setValueWhenContainedIn(QStringLiteral("TestOptionsNavigationBar"), QStringLiteral("Button"), tint,
                                     Color::redColor().toVariant());
    registry.setValueWhenContainedIn(QStringLiteral("TestNavigationBar"), QStringLiteral("Button"), tint,
                                     Color::blueColor().toVariant());

    // This button sits in a plain View, so neither contained entry applies and the entry for
    // Button alone gives it white.
    auto* loose = new Button;
    View plain;
    plain.addSubview(loose);
    Button* inBar = nullptr;
    Button* inOptionsBar = nullptr;
    const auto bar = barWithButton<TestNavigationBar>(&inBar);
    const auto optionsBar = barWithButton<TestOptionsNavigationBar>(&inOptionsBar);

    EXPECT_EQ(loose->tintColor(), Color::whiteColor());
    EXPECT_EQ(inBar->tintColor(), Color::blueColor());
    EXPECT_EQ(inOptionsBar->tintColor(), Color::redColor()) << "the entry naming the bar's own class wins";
}

TEST_F(Appearance, ASubclassEntryBeatsItsBaseClassAndTheNearerContainerWins)
{
    const QString key = Button::titleColorKey(Button::Normal);
    // A TestBarButton matches both entries. The one for its own class is registered first and must
    // not be overwritten by the later one for Button.
    registry.setValue(QStringLiteral("TestBarButton"), key, Color::greenColor().toVariant());
    registry.setValue(QStringLiteral("Button"), key, Color::whiteColor().toVariant());
    registry.setValueWhenContainedIn(QStringLiteral("TestNavigationBar"), QStringLiteral("Label"),
                                     Label::kTextColorKey, Color::redColor().toVariant());
    registry.setValueWhenContainedIn(QStringLiteral("View"), QStringLiteral("Label"), Label::kTextColorKey,
                                     Color::blueColor().toVariant());

    TestBarButton* special = nullptr;
    const auto bar = barWithButton<TestNavigationBar>(&special);
    EXPECT_EQ(special->currentTitleColor(), Color::greenColor());

    // The label ends up inside a box inside the bar, so both contained entries match it.
    // TestNavigationBar is the more special class, yet the View entry wins through the box:
    // distance in the tree comes before how special the container's class is.
    auto* label = new Label;
    auto* box = new View;
    box->addSubview(label);
    bar->addSubview(box);
    EXPECT_EQ(label->textColor(), Color::blueColor()) << "the box is a View and nearer than the bar";
}

TEST_F(Appearance, WhatTheCodeSetsItselfStays)
{
    registry.setValue(QStringLiteral("Label"), Label::kTextColorKey, QColor(Qt::red));
    registry.setValue(QStringLiteral("Label"), View::kBackgroundColorKey, QColor(Qt::yellow));
    View root;
    auto* label = new Label;
    // The text colour is set before the label joins a superview, so the registry's red arrives
    // later and must not replace it. The background was never set in code and therefore still
    // takes the yellow, which shows that the protection works per setting and not per view.
    label->setTextColor(Color::blackColor());
    root.addSubview(label);
    EXPECT_EQ(label->textColor(), Color::blackColor());
    EXPECT_EQ(label->backgroundColor(), Color::fromQColor(Qt::yellow)) << "a QColor counts as a colour";
}

TEST_F(Appearance, ARootViewTakesItsSettingsWhenFirstShown)
{
    registry.setValue(QStringLiteral("View"), View::kBackgroundColorKey, Color::grayColor().toVariant());
    View root(QRectF(0, 0, 10, 10));
    EXPECT_FALSE(root.backgroundColor().isValid());
    // A root view never joins a superview, so its first show is the point where it picks up its
    // settings. Until then its background stays an invalid colour.
    root.show();
    EXPECT_EQ(root.backgroundColor(), Color::grayColor());
}

} // namespace

#include "AppearanceRegistryTest.moc"
