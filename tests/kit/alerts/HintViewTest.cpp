/*
 * Runs MZRHintView through its course on a test clock: where its box and arrow land beside an
 * anchor, how it fades and when its completion is told. The fixture puts a container into a
 * window; a test presents a hint for an anchor in that container and finds it again by searching
 * the container. Time moves through advance(), which shifts the clock and then drains the events.
 * A full course takes 3 seconds: 0.5 fading in, 2 held, 0.5 fading out.
 */
#include "InstalledTheme.h"
#include "GVKTheming.h"
#include "MZRHintView.h"

#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/Label.h"
#include "ui/Window.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class Hints : public ::testing::Test {
protected:
    void SetUp() override
    {
        container = new platform::ui::View(QRectF(0, 0, 768, 600));
        container->setBackgroundColor(platform::ui::Color::fromWhite(0.3f));
        window.addSubview(container);
    }
    // The idiom is process-wide, so a test that ended on Pad would otherwise pass it on to the
    // next one.
    void TearDown() override
    {
        platform::Device::setIdiom(platform::Device::Idiom::Phone);
    }

    platform::ui::View* addAnchor(const QRectF& frame)
    {
        auto* anchor = new platform::ui::View(frame);
        anchor->setBackgroundColor(platform::ui::Color::fromWhite(0.9f));
        container->addSubview(anchor);
        return anchor;
    }
    QList<MZRHintView*> hints() const { return container->findChildren<MZRHintView*>(); }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }

    // Members are built from top to bottom and destroyed in reverse, so the home and its clock are
    // there before the theme and the window and outlast both.
    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 768, 600)};
    platform::ui::View* container = nullptr;
};

TEST_F(Hints, TheHintSitsBesideItsAnchorWithTheArrowTipOnIt)
{
    struct Case {
        platform::Device::Idiom idiom;
        QRectF anchor;
        double boxLeft, boxRight, tipX;
        bool arrowRight;
    };
    // Phone: the anchor starts at x 200, the tip touches that left edge and the box ends 20 before
    // it, at 180. Pad: the anchor ends at 256 + 44 = 300, the tip touches that right edge and the
    // box starts 20 after it, at 320. The box is 40 high from y 100, so the tip at 120 is level
    // with its middle.
    const QList<Case> cases{
        {platform::Device::Idiom::Phone, QRectF(200, 100, 44, 30), 50, 180, 200, true},
        {platform::Device::Idiom::Pad, QRectF(256, 100, 44, 30), 320, 500, 300, false},
    };
    for (const Case& c : cases) {
        platform::Device::setIdiom(c.idiom);
        platform::ui::View* anchor = addAnchor(c.anchor);
        MZRHintView::presentHintWithTitle(QStringLiteral("Hier"), anchor, [](bool) {});
        ASSERT_EQ(hints().size(), 1);
        const MZRHintView* hint = hints().first();
        EXPECT_EQ(hint->boxFrame(), QRectF(c.boxLeft, 100, c.boxRight - c.boxLeft, 40));
        EXPECT_EQ(hint->arrowTip(), QPointF(c.tipX, 120)) << "20 points below the anchor's top";
        EXPECT_EQ(hint->arrowRight(), c.arrowRight);
        EXPECT_EQ(hint->frame().united(hint->boxFrame()), hint->frame()) << "the view covers the box";
        EXPECT_TRUE(hint->frame().contains(QPointF(c.tipX - (c.arrowRight ? 0.5 : -0.5), 120)));
        // A hint still in the container would make the next pass's hint be dropped.
        advance(3.0);
        ASSERT_TRUE(hints().isEmpty());
        delete anchor;
    }
}

TEST_F(Hints, FadesInHoldsAtThreeQuartersAndGoesThenTellsTheCompletion)
{
    platform::ui::View* anchor = addAnchor(QRectF(300, 200, 44, 44));
    QList<bool> told;
    MZRHintView::presentHintWithTitle(QStringLiteral("Wischen"), anchor, [&told](bool finished) { told << finished; });
    ASSERT_EQ(hints().size(), 1);
    MZRHintView* hint = hints().first();
    EXPECT_EQ(hint->alpha(), 0.0);
    EXPECT_FALSE(hint->isUserInteractionEnabled());
    advance(0.5);
    EXPECT_DOUBLE_EQ(hint->alpha(), 0.75);
    advance(2.0);
    EXPECT_DOUBLE_EQ(hint->alpha(), 0.75);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(container->hitTest(hint->boxFrame().center()), container) << "touches pass through";
    advance(0.5);
    EXPECT_TRUE(hints().isEmpty());
    EXPECT_EQ(told, QList<bool>{true});
}

TEST_F(Hints, ASecondHintInTheSameContainerIsDroppedForGood)
{
    platform::ui::View* first = addAnchor(QRectF(300, 200, 44, 44));
    platform::ui::View* second = addAnchor(QRectF(300, 400, 44, 44));
    int firstTold = 0;
    int secondTold = 0;
    MZRHintView::presentHintWithTitle(QStringLiteral("Eins"), first, [&](bool) { ++firstTold; });
    MZRHintView::presentHintWithTitle(QStringLiteral("Zwei"), second, [&](bool) { ++secondTold; });
    ASSERT_EQ(hints().size(), 1);
    EXPECT_EQ(hints().first()->label()->text(), QStringLiteral("Eins"));
    // The first 3 seconds end the first hint. The next 3 would be enough for a second one that had
    // merely been queued, so its count staying at 0 shows that it was not.
    advance(3.0);
    advance(3.0);
    EXPECT_EQ(firstTold, 1);
    EXPECT_EQ(secondTold, 0);

    MZRHintView::presentHintWithTitle(QStringLiteral("Drei"), second, [&](bool) { ++secondTold; });
    EXPECT_EQ(hints().size(), 1) << "once the first has gone, a hint shows again";
}

TEST_F(Hints, AnInterruptedFadeStillRemovesTheHintAndTellsTheCompletion)
{
    platform::ui::View* anchor = addAnchor(QRectF(300, 200, 44, 44));
    // 0.2 falls into the fade-in (0 to 0.5), 2.8 into the fade-out (2.5 to 3.0). The full course
    // let pass after the stop would bring out a second call of the completion.
    for (const double cutAfter : {0.2, 2.8}) {
        int told = 0;
        MZRHintView::presentHintWithTitle(QStringLiteral("Kurz"), anchor, [&told](bool) { ++told; });
        ASSERT_EQ(hints().size(), 1) << cutAfter;
        advance(cutAfter);
        hints().first()->stopAnimations();
        testsupport::drainEvents();
        advance(3.0);
        EXPECT_TRUE(hints().isEmpty()) << cutAfter;
        EXPECT_EQ(told, 1) << cutAfter;
    }
}

TEST_F(Hints, ALongTitleKeepsOneLineCentredOnTheBox)
{
    platform::ui::View* anchor = addAnchor(QRectF(300, 200, 44, 44));
    MZRHintView::presentHintWithTitle(QStringLiteral("Ein sehr langer Hinweis über mehrere Wörter"), anchor, [](bool) {});
    MZRHintView* hint = hints().first();
    platform::ui::Label* label = hint->label();
    EXPECT_EQ(fontClass(*label), QStringLiteral("FTo"));
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_GT(label->frame().width(), hint->boxFrame().width());
    // The label's frame is in the hint's coordinates, boxFrame() in the container's, so the centre
    // is converted before the two are compared.
    const QPointF labelCentre = hint->convertPointToView(label->frame().center(), container);
    EXPECT_NEAR(labelCentre.x(), hint->boxFrame().center().x(), 0.01);
    EXPECT_NEAR(labelCentre.y(), hint->boxFrame().center().y(), 0.01);
}

TEST_F(Hints, Screenshot)
{
    for (const auto idiom : {platform::Device::Idiom::Phone, platform::Device::Idiom::Pad}) {
        platform::Device::setIdiom(idiom);
        platform::ui::View* anchor = addAnchor(QRectF(250, 100, 44, 44));
        MZRHintView::presentHintWithTitle(QStringLiteral("Neu hier"), anchor, [](bool) {});
        // Half a second ends the fade-in, so the picture shows the hint at its held alpha of 0.75.
        advance(0.5);
        const QString name = idiom == platform::Device::Idiom::Pad ? QStringLiteral("mzr-hint-tablet.png")
                                                                   : QStringLiteral("mzr-hint-phone.png");
        EXPECT_TRUE(testsupport::screenshot(container, testsupport::screenshotPath(name)));
        advance(3.0);
        delete anchor;
    }
}

} // namespace
