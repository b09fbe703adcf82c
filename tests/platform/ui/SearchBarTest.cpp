#include "foundation/Device.h"
#include "ui/AppearanceKeys.h"
#include "ui/AppearanceRegistry.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/Window.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPalette>

#include <gtest/gtest.h>

using platform::ui::SearchBar;

namespace {

// Answers each request to edit as told, and counts them.
class AnsweringDelegate : public platform::ui::SearchBarDelegate {
public:
    explicit AnsweringDelegate(bool allows) : allows(allows) {}
    bool searchBarShouldBeginEditing(SearchBar&) override
    {
        ++asked;
        return allows;
    }
    bool allows;
    int asked = 0;
};

// A field in a shown window: the window's first focusable widget.
struct ShownField {
    ShownField()
    {
        window.addSubview(field);
        window.makeKeyAndVisible();
        testsupport::drainEvents();
    }
    platform::ui::Window window;
    SearchBar* field = new SearchBar(QRectF(20, 20, 200, 44));
};

} // namespace

// The window's focus comes to its first focusable widget by itself; the field must not
// start editing for that, only when a tap asks and the delegate agrees.
TEST(SearchBar, EditsOnlyWhenATapAsksAndTheDelegateAgrees)
{
    for (const bool allows : {false, true}) {
        SCOPED_TRACE(allows ? "delegate agrees" : "delegate refuses");
        ShownField shown;
        AnsweringDelegate delegate(allows);
        shown.field->setDelegate(&delegate);
        shown.field->layoutIfNeeded();
        EXPECT_FALSE(shown.field->isEditing());

        testsupport::tap(shown.field);
        EXPECT_EQ(delegate.asked, 1);
        EXPECT_EQ(shown.field->isEditing(), allows);
        EXPECT_EQ(shown.field->becomeFirstResponder(), allows);
        shown.field->setDelegate(nullptr);
    }
}

TEST(SearchBar, ADisabledFieldIsGreyedAndIgnoresTaps)
{
    ShownField shown;
    AnsweringDelegate delegate(true);
    shown.field->setDelegate(&delegate);
    shown.field->setEnabled(false);
    EXPECT_DOUBLE_EQ(shown.field->alpha(), SearchBar::kDisabledAlpha);
    testsupport::tap(shown.field);
    EXPECT_EQ(delegate.asked, 0);
    EXPECT_FALSE(shown.field->isEditing());

    shown.field->setEnabled(true);
    EXPECT_DOUBLE_EQ(shown.field->alpha(), 1.0);
    testsupport::tap(shown.field);
    EXPECT_TRUE(shown.field->isEditing());
    shown.field->setDelegate(nullptr);
}

TEST(SearchBar, ItsFieldAndPlaceholderTakeTheLookSetForThemInsideTheBar)
{
    using namespace platform::ui;
    AppearanceRegistry registry;
    AppearanceRegistry::setShared(&registry);
    const Font font(QStringLiteral("DejaVu Serif"), 17);
    registry.setValueWhenContainedIn("SearchBar", "TextField", Label::kFontKey, QVariant::fromValue(font));
    registry.setValueWhenContainedIn("SearchBar", "TextField", Label::kTextColorKey, Color::redColor().toVariant());
    registry.setValueWhenContainedIn("SearchBar", "TextField", View::kBackgroundColorKey,
                                     Color::lightGrayColor().toVariant());
    registry.setValueWhenContainedIn("SearchBar", "TextField", appearance::kClearButtonModeKey, appearance::ClearButtonNever);
    registry.setValueWhenContainedIn("SearchBar", "Label", Label::kTextColorKey, Color::darkGrayColor().toVariant());
    // Set for fields elsewhere: not the bar's.
    registry.setValueWhenContainedIn("NavigationBar", "TextField", Label::kFontKey,
                                     QVariant::fromValue(Font(QStringLiteral("DejaVu Sans Mono"), 30)));
    {
        ShownField shown;
        shown.field->layoutIfNeeded();
        const QLineEdit* edit = shown.field->lineEdit();
        EXPECT_EQ(edit->font().family(), font.toQFont().family());
        EXPECT_EQ(edit->font().pixelSize(), 17);
        EXPECT_EQ(edit->palette().color(QPalette::Text), Color::redColor().toQColor());
        EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText), Color::darkGrayColor().toQColor());
        EXPECT_EQ(shown.field->searchFieldBackgroundColor(), Color::lightGrayColor());
        EXPECT_FALSE(edit->isClearButtonEnabled());
    }
    {
        // A colour the code chose stays.
        Window window;
        auto* bar = new SearchBar(QRectF(20, 20, 200, 44));
        bar->setSearchFieldBackgroundColor(Color::whiteColor());
        window.addSubview(bar);
        window.makeKeyAndVisible();
        testsupport::drainEvents();
        EXPECT_EQ(bar->searchFieldBackgroundColor(), Color::whiteColor());
    }
    AppearanceRegistry::setShared(nullptr);
}

// A bar as wide as its screen (the store search above a list) keeps its field, and the text
// in it, clear of both sides, as it keeps it clear of its top and bottom.
TEST(SearchBar, ItsFieldKeepsClearOfTheBarsSides)
{
    ShownField shown;
    shown.field->setFrame(QRectF(0, 0, 320, 44));
    shown.field->layoutIfNeeded();
    const QRect text = shown.field->lineEdit()->geometry();
    const double scale = platform::Device::scale();
    EXPECT_GE(text.left() / scale, 8 + 10) << text.left();
    EXPECT_LE(text.right() / scale, 320 - 8 - 5 + 1) << text.right();
}
