/*
 * Exercises the kit's small view helpers on real views that are never put in a window: separators
 * and the translucent background, label truncation, localized setters, generated colours, and
 * button, scroll and cell layout. The tests call a helper, force a layout where frames depend on
 * one, and read back geometry, colour or text. Screen scale and the main string bundle are
 * process-wide, so the tests that change them must not leak the change into later ones.
 */
#include "InstalledTheme.h"
#include "MZRViewAdditions.h"
#include "MZRViewElements.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Label;
using platform::ui::View;

TEST(ViewElements, SeparatorsAreHairlinesOfTheThemeColourForTheScreensScale)
{
    const InstalledTheme theme(
        GVKTheme::themeWithDictionary({{"colors", QVariantMap{{"CL2", "#D0D0D0"}}}, {"fonts", QVariantMap{}}}));
    // Opened with the scale already in force, before the loop overwrites it for the whole process.
    const testsupport::ScaleScope restored(platform::Device::scale());
    // Pairs of screen scale and expected weight in points. At scale 2, 0.5 points is one pixel; at
    // 3 the weight stays 0.5, or 1.5 pixels, instead of shrinking to a third.
    const QList<QPair<double, double>> cases{{1.0, 1.0}, {2.0, 0.5}, {3.0, 0.5}};
    for (const auto& [scale, weight] : cases) {
        platform::Device::setScale(scale);
        EXPECT_EQ(MZRViewElements::separatorWeight(), weight) << scale;
        // The separator comes back without a superview, so the caller has to own it.
        const std::unique_ptr<View> across(MZRViewElements::separatorViewWithWidth(200));
        EXPECT_EQ(across->frame(), QRectF(0, 0, 200, weight));
        const std::unique_ptr<View> down(MZRViewElements::separatorViewWithHeight(20));
        EXPECT_EQ(down->frame(), QRectF(0, 0, weight, 20));
        EXPECT_EQ(down->backgroundColor(), Color::fromQColor(QColor(0xD0, 0xD0, 0xD0)));
    }

    View panel(QRectF(0, 0, 300, 500));
    View* background = MZRViewElements::translucentBackgroundView();
    panel.addSubview(background);
    // Filling the panel first matters: when the panel then grows by 100 each way, a background
    // that resizes with it ends at exactly 400 by 600.
    background->setFrame(panel.bounds());
    panel.setFrame(QRectF(0, 0, 400, 600));
    EXPECT_EQ(background->frame(), QRectF(0, 0, 400, 600)) << "it follows its superview";
    EXPECT_LT(background->backgroundColor().alpha(), 1.0);
}

TEST(ViewAdditions, ALabelIsTruncatedWhenItsTextNeedsMoreHeightThanItHas)
{
    Label label(QRectF(0, 0, 100, 0));
    label.setNumberOfLines(0);
    label.setText(QStringLiteral("Ein Titel, der sicher über mehrere Zeilen umbricht"));
    // Measured with the label's own font and width, so the limit holds whichever font the machine
    // has.
    const double needed = Label::textSize(label.text(), label.font(), 100).height();
    label.setFrame(QRectF(0, 0, 100, needed));
    EXPECT_FALSE(mzr_isTruncated(label));
    // An exact fit counts as whole; one point less is already truncated.
    label.setFrame(QRectF(0, 0, 100, needed - 1));
    EXPECT_TRUE(mzr_isTruncated(label));
    // The frame stays too short here, so only the missing text can turn the answer to false.
    label.setText(QString());
    EXPECT_FALSE(mzr_isTruncated(label));
}

TEST(ViewAdditions, LocalizedSettersLeaveTheTextWithoutAKey)
{
    // setMainBundle hands back the bundle it replaces. The checks below are EXPECTs, which carry
    // on after a failure, so the last line still restores it.
    const auto previous = platform::LocalizedStrings::setMainBundle(std::make_shared<platform::LocalizedStrings>(
        QHash<QString, QString>{{QStringLiteral("generic_button_title_ok"), QStringLiteral("OK")}}));
    platform::ui::Button button;
    setLocalizedTitle(button, QStringLiteral("generic_button_title_ok"));
    EXPECT_EQ(button.titleForState(platform::ui::Button::Normal), QStringLiteral("OK"));
    // A null key is no request to clear: the title set before has to survive.
    setLocalizedTitle(button, QString());
    EXPECT_EQ(button.titleForState(platform::ui::Button::Normal), QStringLiteral("OK"));

    Label label;
    setLocalizedText(label, QStringLiteral("missing_key"));
    EXPECT_EQ(label.text(), QStringLiteral("missing_key")) << "a missing key shows the key";
    setLocalizedText(label, QString());
    EXPECT_EQ(label.text(), QStringLiteral("missing_key"));

    platform::ui::TextField field;
    setLocalizedText(field, QStringLiteral("generic_button_title_ok"));
    EXPECT_EQ(field.text(), QStringLiteral("OK"));
    setLocalizedText(field, QString());
    EXPECT_EQ(field.text(), QStringLiteral("OK"));
    platform::LocalizedStrings::setMainBundle(previous);
}

TEST(ViewAdditions, AnyColourIsOpaqueAndNeitherPaleNorDark)
{
    // One colour would prove little if calls differ, so many are sampled.
    for (int i = 0; i < 50; ++i) {
        const QColor color = mzr_anyColor().toQColor();
        EXPECT_EQ(color.alpha(), 255);
        // The bound just under one half admits a half rounded down to eight bits, 127/255 or about
        // 0.498.
        EXPECT_GE(color.hsvSaturationF(), 0.49f);
        EXPECT_GE(color.valueF(), 0.49f);
    }
}

TEST(ViewAdditions, CenteringVerticallyStacksTheImageAboveTheTitle)
{
    QImage pixels(QSize(24, 24), QImage::Format_ARGB32);
    pixels.fill(Qt::black);
    // Zero goes through the overload without a padding argument, which pins its gap to none.
    for (const float padding : {6.0f, 0.0f}) {
        Button button(Button::ButtonType::Custom, QRectF(0, 0, 120, 80));
        button.setImage(platform::ui::Image(pixels));
        button.setTitle(QStringLiteral("Merken"));
        if (padding == 0.0f)
            centerVertically(button);
        else
            centerVerticallyWithPadding(button, padding);
        button.layoutIfNeeded();

        const QRectF image = button.imageView()->frame();
        const QRectF title = button.titleLabel()->frame();
        SCOPED_TRACE(padding);
        EXPECT_EQ(image.size(), QSizeF(24, 24));
        EXPECT_NEAR(image.center().x(), 60, 1e-9);
        EXPECT_NEAR(title.center().x(), 60, 1e-9);
        EXPECT_NEAR(title.top() - image.bottom(), padding, 1e-9);
        // With a title 20 high and padding 6 the stack is 24 + 6 + 20 = 50, running from 15 to 65
        // in the 80 high button, whose middle is 40.
        EXPECT_NEAR((image.top() + title.bottom()) / 2, 40, 1e-9) << "the stack is centred as a whole";
    }
}

TEST(ViewAdditions, ScrollingToTheTopShowsTheTopInsetAndKeepsX)
{
    platform::ui::ScrollView scrollView(QRectF(0, 0, 320, 400));
    platform::ui::TableView tableView(QRectF(0, 0, 320, 400));
    // The cast gives both list entries one pointer type; the table view must behave as a plain
    // scroll view does.
    for (platform::ui::ScrollView* view : {&scrollView, static_cast<platform::ui::ScrollView*>(&tableView)}) {
        view->setContentSize(QSizeF(640, 2000));
        view->setContentInset(QMarginsF(0, 64, 0, 49));
        view->setContentOffset(QPointF(30, 700));
        mzr_scrollToTopAnimated(*view, true);
        // The top is minus the top inset, not 0, which would leave the first 64 points of inset
        // out of sight. It is read straight after the animated call, so the offset must already
        // hold its target.
        EXPECT_EQ(view->contentOffset(), QPointF(30, -64));
    }
}

TEST(ViewAdditions, CellInsetsSetSeparatorAndMarginsThatTheLabelsFollow)
{
    platform::ui::TableViewCell cell;
    cell.setFrame(QRectF(0, 0, 320, 44));
    cell.textLabel()->setText(QStringLiteral("Hörbücher"));
    // QMarginsF takes left, top, right, bottom: 52 on the left, 8 on the right.
    mzr_setInsets(cell, QMarginsF(52, 0, 8, 0));
    // The label's frame takes up the new margins only in a layout pass.
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.separatorInset(), QMarginsF(52, 0, 8, 0));
    EXPECT_EQ(cell.layoutMargins(), QMarginsF(52, 0, 8, 0));
    EXPECT_DOUBLE_EQ(cell.textLabel()->frame().left(), 52);
}
