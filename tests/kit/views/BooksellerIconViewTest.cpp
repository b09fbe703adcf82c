/*
 * Checks an icon view that keeps a round border and a round icon whatever the shape of its frame,
 * and passes taps to a delegate. The layout cases set frame and padding, force layout and then
 * compare frames and corner radii, while the tap test records what the delegate receives.
 */
#include "MZRBooksellerIconView.h"

#include "InstalledTheme.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Taps : MZRBooksellerIconViewDelegate {
    void booksellerIconView(MZRBooksellerIconView& iconView, platform::ui::Button* button) override
    {
        views.append(&iconView);
        buttons.append(button);
    }
    QList<MZRBooksellerIconView*> views;
    QList<platform::ui::Button*> buttons;
};

class BooksellerIconView : public ::testing::Test {
protected:
    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
};

TEST_F(BooksellerIconView, RoundWithItsPaddingInAnyFrame)
{
    struct Case {
        QRectF frame;
        double padding;
        QRectF border;
        QRectF icon;
    };
    // The border side is the shorter frame side, and the icon is inset by the padding in the
    // border's own coordinates. For 60 x 40 with padding 2 the border starts at (60 - 40) / 2 = 10
    // and the icon is 40 - 2 x 2 = 36 wide. For 10 x 10 with padding 8 the sum would be -6, so the
    // icon size stops at 0.
    const Case cases[] = {
        {QRectF(0, 0, 44, 44), 0, QRectF(0, 0, 44, 44), QRectF(0, 0, 44, 44)},
        {QRectF(0, 0, 64, 64), 4, QRectF(0, 0, 64, 64), QRectF(4, 4, 56, 56)},
        // Wider than high: the largest centred square stays round.
        {QRectF(0, 0, 60, 40), 2, QRectF(10, 0, 40, 40), QRectF(2, 2, 36, 36)},
        {QRectF(0, 0, 10, 10), 8, QRectF(0, 0, 10, 10), QRectF(8, 8, 0, 0)},
    };
    for (const Case& c : cases) {
        // The factory returns a plain pointer, which the test takes over and deletes through
        // unique_ptr.
        std::unique_ptr<MZRBooksellerIconView> view(MZRBooksellerIconView::booksellerIconView());
        view->setFrame(c.frame);
        view->setPadding(c.padding);
        view->layoutIfNeeded();
        EXPECT_EQ(view->borderView()->frame(), c.border) << c.padding;
        EXPECT_EQ(view->borderView()->cornerRadius(), c.border.width() / 2);
        EXPECT_EQ(view->booksellerIcon()->frame(), c.icon) << c.padding;
        EXPECT_EQ(view->booksellerIcon()->cornerRadius(), c.icon.width() / 2);
        EXPECT_TRUE(view->borderView()->clipsToBounds());
        EXPECT_TRUE(view->booksellerIcon()->clipsToBounds());
        EXPECT_EQ(view->booksellerButton()->frame(), QRectF(QPointF(), c.frame.size())) << "the whole view is the button";
    }
}

TEST_F(BooksellerIconView, TellsItsDelegateOfATapAndNothingWithoutOne)
{
    std::unique_ptr<MZRBooksellerIconView> view(MZRBooksellerIconView::booksellerIconView());
    view->setFrame(QRectF(0, 0, 44, 44));
    view->layoutIfNeeded();
    // No delegate is set yet, so this tap must pass without effect. The count of 1 below comes
    // from the second tap alone.
    testsupport::tap(view.get());
    Taps taps;
    view->setDelegate(&taps);
    testsupport::tap(view.get());
    ASSERT_EQ(taps.views.size(), 1);
    EXPECT_EQ(taps.views[0], view.get());
    EXPECT_EQ(taps.buttons[0], view->booksellerButton());
}

} // namespace
