/*
 * Builds bars from ordered pairs of identifier and value, then checks button positions, title
 * changes, taps, replacement and scrolling. The fixture puts a bar on a shown root view and lays
 * it out, so a test can read frames directly. Animated moves run on the test clock: a test calls
 * the bar, advances the time and lets queued events through before it looks at the final state.
 * Taps come back through the delegate as identifiers. Expected widths are asked of the buttons
 * themselves, so the checks rest on margins and gaps.
 */
#include "InstalledTheme.h"
#include "MZRScopeBar.h"
#include "MZRScopeBarDelegate.h"
#include "MZRScopeButton.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/Label.h"
#include "ui/ScrollView.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using platform::ui::Image;
using platform::ui::View;

namespace {

const QString kTriangle = QStringLiteral(" \u25BE");

// Keeps the identifiers in order, so one comparison shows which scopes were tapped, how often and
// in what sequence.
struct TapRecorder : MZRScopeBarDelegate {
    QStringList taps;
    void didSelectScope(MZRScopeBar&, const QString& identifier) override { taps.append(identifier); }
};

class ScopeBar : public ::testing::Test {
protected:
    // A bar of the given width on a shown root view, laid out.
    MZRScopeBar* bar(const MZRScopeBar::Scopes& scopes, double width = 320)
    {
        // Assigning here destroys the root view of an earlier call, so a test that builds several
        // bars must not go back to pointers from the one before.
        m_root = std::make_unique<View>(QRectF(0, 0, width, 100));
        auto* bar = new MZRScopeBar(scopes);
        bar->setFrame(QRectF(0, 0, width, MZRScopeBar::kHeight));
        m_root->addSubview(bar);
        m_root->show();
        m_root->layoutIfNeeded();
        return bar;
    }
    void advance(double seconds)
    {
        // The clock goes first, so that whatever its ticks put in the queue is delivered by the
        // drain that follows.
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    // The width follows from the button's own content, so the tests need no fixed numbers for
    // text, which would change with the font.
    static double fittedWidth(MZRScopeButton* button) { return button->sizeThatFits(QSizeF()).width(); }
    // The type inside the QVariant decides the kind of button: an Image gives a custom button
    // without a title, a QString a system button with the triangle.
    static QVariant layoutImage() { return Image::imageNamed(QStringLiteral("nb_gridview")).toVariant(); }
    static QVariant title(const QString& text) { return QVariant(text); }

    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
    // Declared last and so destroyed first: the views go while the theme and the temporary home
    // still exist.
    std::unique_ptr<View> m_root;
};

// No two buttons overlap, in any order of the row.
void expectNoOverlaps(const MZRScopeBar& bar)
{
    const auto& buttons = bar.scopeButtons();
    for (qsizetype i = 0; i < buttons.count(); ++i) {
        for (qsizetype j = i + 1; j < buttons.count(); ++j) {
            // Each pair is compared once, for four buttons six pairs. QRectF::intersects is false
            // for rectangles that merely share an edge, so buttons standing side by side pass.
            EXPECT_FALSE(buttons.objectAtIndex(i)->frame().intersects(buttons.objectAtIndex(j)->frame()))
                << buttons.keyAtIndex(i).toStdString() << " covers " << buttons.keyAtIndex(j).toStdString();
        }
    }
}

} // namespace

TEST_F(ScopeBar, ATitleAndTheLayoutButtonSitTenPointsFromEitherEnd)
{
    MZRScopeBar* scopeBar = bar({{QStringLiteral("sorting"), title(QStringLiteral("Bestseller"))},
                                 {kMZRScopeLayout, layoutImage()}});
    MZRScopeButton* sorting = scopeBar->scopeButton(QStringLiteral("sorting"));
    MZRScopeButton* layout = scopeBar->scopeButton(kMZRScopeLayout);
    ASSERT_TRUE(sorting && layout);
    const double w1 = fittedWidth(sorting);
    const double w2 = fittedWidth(layout);

    EXPECT_EQ(sorting->currentTitle(), QStringLiteral("Bestseller") + kTriangle);
    EXPECT_EQ(sorting->buttonType(), MZRScopeButton::ButtonType::System);
    EXPECT_EQ(layout->buttonType(), MZRScopeButton::ButtonType::Custom);
    EXPECT_TRUE(layout->currentTitle().isNull());
    EXPECT_EQ(sorting->identifier(), QStringLiteral("sorting"));
    EXPECT_EQ(sorting->frame(), QRectF(10, 0, w1, 44));
    EXPECT_EQ(layout->frame(), QRectF(310 - w2, 0, w2, 44));
    // The content size adds up the row as if packed, two margins of 10 and a gap of 15, and leaves
    // out the free space before the layout button. With widths of 100 and 30 it would be 165, less
    // than 320, so scrolling stays off.
    EXPECT_EQ(scopeBar->contentScrollView()->contentSize(), QSizeF(10 + w1 + 15 + w2 + 10, 44));
    EXPECT_FALSE(scopeBar->contentScrollView()->isScrollEnabled());
    EXPECT_EQ(scopeBar->backgroundView()->frame(), QRectF(0, 0, 320, 44));
    EXPECT_EQ(scopeBar->contentScrollView()->frame(), QRectF(0, 0, 320, 44));

    // Pressed, an image button shows its image darker; a titled one dims as system buttons do.
    QImage red(22, 22, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    std::unique_ptr<MZRScopeButton> imageButton(MZRScopeButton::scopeButtonWithImage(Image(red)));
    EXPECT_EQ(imageButton->frame().size(), QSizeF(22, 22));
    // The middle pixel starts at red 255; below 200 it is clearly darker, and alpha 255 shows that
    // the darkening is not transparency.
    const QColor pressed = imageButton->imageForState(MZRScopeButton::Highlighted).qimage().pixelColor(11, 11);
    EXPECT_LT(pressed.red(), 200);
    EXPECT_EQ(pressed.alpha(), 255);
}

TEST_F(ScopeBar, ButtonsWiderThanTheBarScrollAndTheLayoutButtonCoversNoOther)
{
    const QString longTitle = QStringLiteral("Alle Unterkategorien");
    struct Case {
        const char* name;
        MZRScopeBar::Scopes scopes;
    };
    const Case cases[] = {
        {"layout last",
         {{QStringLiteral("subcategories"), title(longTitle)},
          {QStringLiteral("sorting"), title(longTitle)},
          {QStringLiteral("filter"), title(longTitle)},
          {kMZRScopeLayout, layoutImage()}}},
        {"layout first",
         {{kMZRScopeLayout, layoutImage()},
          {QStringLiteral("subcategories"), title(longTitle)},
          {QStringLiteral("sorting"), title(longTitle)}}},
        {"layout between",
         {{QStringLiteral("subcategories"), title(QStringLiteral("Alle"))},
          {kMZRScopeLayout, layoutImage()},
          {QStringLiteral("sorting"), title(longTitle)}}},
    };
    for (const Case& c : cases) {
        MZRScopeBar* scopeBar = bar(c.scopes);
        const auto& buttons = scopeBar->scopeButtons();
        MZRScopeButton* layout = scopeBar->scopeButton(kMZRScopeLayout);
        // Last in the order the scopes were given, which in two of the three cases is not the
        // layout button. The content must end 10 points after it all the same.
        MZRScopeButton* last = buttons.objectAtIndex(buttons.count() - 1);
        const double contentWidth = scopeBar->contentScrollView()->contentSize().width();

        expectNoOverlaps(*scopeBar);
        EXPECT_GT(contentWidth, 320) << c.name;
        EXPECT_TRUE(scopeBar->contentScrollView()->isScrollEnabled()) << c.name;
        EXPECT_EQ(contentWidth, last->frame().right() + 10) << c.name;
        // Never left of the bar's right end.
        EXPECT_GE(layout->frame().right(), 310) << c.name;
    }

    // Before the others fill the bar, the layout button still goes to the right end.
    MZRScopeBar* scopeBar = bar({{QStringLiteral("subcategories"), title(QStringLiteral("Alle"))},
                                 {kMZRScopeLayout, layoutImage()}},
                                768);
    EXPECT_EQ(scopeBar->scopeButton(kMZRScopeLayout)->frame().right(), 758);
}

TEST_F(ScopeBar, ANewTitleShowsWithItsTriangleOnceTheButtonsHaveMoved)
{
    MZRScopeBar* scopeBar = bar({{QStringLiteral("sorting"), title(QStringLiteral("Neu"))},
                                 {QStringLiteral("filter"), title(QStringLiteral("Filter"))}});
    MZRScopeButton* sorting = scopeBar->scopeButton(QStringLiteral("sorting"));
    MZRScopeButton* filter = scopeBar->scopeButton(QStringLiteral("filter"));
    const double filterX = filter->frame().x();

    // Also when set through the plain button's face, as the tablet's side menu may.
    static_cast<platform::ui::Button*>(filter)->setTitle(QStringLiteral("Filter"));
    EXPECT_EQ(filter->currentTitle(), QStringLiteral("Filter") + kTriangle);

    // A null title is ignored: the old text stays and no animation starts.
    scopeBar->setTitle(QString(), QStringLiteral("sorting"), true);
    EXPECT_EQ(sorting->currentTitle(), QStringLiteral("Neu") + kTriangle);
    EXPECT_FALSE(scopeBar->hasAnimations());

    scopeBar->setTitle(QStringLiteral("Preis aufsteigend"), QStringLiteral("sorting"), true);
    EXPECT_EQ(sorting->currentTitle(), QStringLiteral("Preis aufsteigend") + kTriangle);
    // The new title is set but the frame still has its old width, so the difference is the
    // distance the next button has to travel. It must be read before the clock moves.
    const double widerBy = fittedWidth(sorting) - sorting->frame().width();
    ASSERT_GT(widerBy, 0);
    EXPECT_EQ(sorting->titleLabel()->alpha(), 0);
    advance(0.1);
    EXPECT_GT(filter->frame().x(), filterX);
    EXPECT_LT(filter->frame().x(), filterX + widerBy);
    // Halfway through the 0.2 s the neighbour is on its way and the wider title stays hidden; it
    // appears when the move is done.
    EXPECT_EQ(sorting->titleLabel()->alpha(), 0);
    advance(0.1);
    EXPECT_EQ(filter->frame().x(), filterX + widerBy);
    EXPECT_EQ(sorting->titleLabel()->alpha(), 1);

    // Without animation the buttons move at once; the title shows on the next turn.
    scopeBar->setTitle(QStringLiteral("Neu"), QStringLiteral("sorting"), false);
    EXPECT_EQ(filter->frame().x(), filterX);
    testsupport::drainEvents();
    EXPECT_EQ(sorting->titleLabel()->alpha(), 1);

    // An image takes the title's place.
    const Image image = Image::imageNamed(QStringLiteral("nb_listview"));
    scopeBar->setImage(image, QStringLiteral("sorting"), false);
    EXPECT_TRUE(sorting->currentTitle().isNull());
    EXPECT_EQ(sorting->currentImage().qimage(), image.qimage());
    EXPECT_EQ(sorting->frame().width(), fittedWidth(sorting));
    // A null image is ignored like a null title, so the button keeps the picture it has.
    scopeBar->setImage(Image(), QStringLiteral("sorting"), false);
    EXPECT_EQ(sorting->currentImage().qimage(), image.qimage());
}

TEST_F(ScopeBar, ADisabledButtonIsDimmedAndSendsNoTap)
{
    MZRScopeBar* scopeBar = bar({{QStringLiteral("sorting"), title(QStringLiteral("Bestseller"))},
                                 {kMZRScopeLayout, layoutImage()}});
    MZRScopeButton* sorting = scopeBar->scopeButton(QStringLiteral("sorting"));
    MZRScopeButton* layout = scopeBar->scopeButton(kMZRScopeLayout);

    testsupport::tap(sorting); // no delegate: nothing happens
    TapRecorder recorder;
    scopeBar->setDelegate(&recorder);

    scopeBar->setEnabledForScope(false, QStringLiteral("sorting"));
    scopeBar->setEnabledForScope(false, QStringLiteral("unknown"));
    EXPECT_EQ(sorting->alpha(), 0.5);
    EXPECT_EQ(layout->alpha(), 1.0);
    testsupport::tap(sorting);
    EXPECT_TRUE(recorder.taps.isEmpty());

    scopeBar->setEnabledForScope(true, QStringLiteral("sorting"));
    EXPECT_EQ(sorting->alpha(), 1.0);
    testsupport::tap(sorting);
    testsupport::tap(layout);
    // The tap made while the button was disabled is not saved up: after enabling, the list holds
    // just the two new ones.
    EXPECT_EQ(recorder.taps, QStringList({QStringLiteral("sorting"), kMZRScopeLayout}));

    // Selection is the screens' business; the bar only passes it on.
    scopeBar->setSelectedForScope(true, QStringLiteral("sorting"));
    scopeBar->setSelectedForScope(true, kMZRScopeLayout);
    // Selecting the second scope did not clear the first, so several can be selected at once;
    // deselectAll then clears both.
    EXPECT_TRUE(sorting->isSelected());
    scopeBar->deselectAll();
    EXPECT_FALSE(sorting->isSelected());
    EXPECT_FALSE(layout->isSelected());
}

TEST_F(ScopeBar, AValueThatIsNeitherTextNorImageMakesNoButtonAndNewScopesReplaceTheButtons)
{
    MZRScopeBar* scopeBar = bar({{QStringLiteral("sorting"), title(QStringLiteral("Bestseller"))},
                                 {QStringLiteral("count"), QVariant(42)},
                                 {QStringLiteral("nothing"), QVariant()},
                                 {kMZRScopeLayout, layoutImage()}});
    // The number and the invalid QVariant leave no placeholder behind, and the remaining keys keep
    // the order in which they were given.
    EXPECT_EQ(scopeBar->scopeButtons().allKeys(), QStringList({QStringLiteral("sorting"), kMZRScopeLayout}));
    EXPECT_TRUE(scopeBar->contentScrollView()->subviews().contains(scopeBar->scopeButton(QStringLiteral("sorting"))));
    scopeBar->setTitle(QStringLiteral("Preis"), QStringLiteral("count"), false);
    EXPECT_EQ(scopeBar->scopeButtons().count(), 2);
    EXPECT_EQ(scopeBar->scopeButton(QStringLiteral("count")), nullptr);

    scopeBar->setEnabledForScope(false, QStringLiteral("sorting"));
    // QPointer turns null when its object is destroyed, which lets the test tell a new button from
    // a reused one under the same identifier.
    QPointer<MZRScopeButton> old = scopeBar->scopeButton(QStringLiteral("sorting"));
    scopeBar->setScopes({{QStringLiteral("filter"), title(QStringLiteral("Filter"))},
                         {QStringLiteral("sorting"), title(QStringLiteral("Bestseller"))}});
    // Deletions put off with deleteLater wait for the event loop, which this test does not run, so
    // they are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(scopeBar->scopeButtons().allKeys(), QStringList({QStringLiteral("filter"), QStringLiteral("sorting")}));
    // The former button was disabled and the new one starts enabled, so a state set through
    // setEnabledForScope has to be set again after setScopes.
    EXPECT_TRUE(scopeBar->scopeButton(QStringLiteral("sorting"))->isEnabled());
    EXPECT_EQ(scopeBar->contentScrollView()->subviews().size(), 2);
    m_root->layoutIfNeeded();
    EXPECT_EQ(scopeBar->scopeButton(QStringLiteral("filter"))->frame().x(), 10);
}

TEST_F(ScopeBar, ADragThatStartsOnAButtonScrollsTheBarWithoutPressingIt)
{
    const QString longTitle = QStringLiteral("Alle Unterkategorien");
    MZRScopeBar* scopeBar = bar({{QStringLiteral("subcategories"), title(longTitle)},
                                 {QStringLiteral("sorting"), title(longTitle)},
                                 {QStringLiteral("filter"), title(longTitle)}});
    TapRecorder recorder;
    scopeBar->setDelegate(&recorder);
    platform::ui::ScrollView* scrollView = scopeBar->contentScrollView();
    MZRScopeButton* sorting = scopeBar->scopeButton(QStringLiteral("sorting"));
    // The drag is given in the bar's coordinates, while the button lies inside the scroll view, so
    // its centre has to be converted.
    const QPointF start = sorting->convertPointToView(sorting->bounds().center(), scopeBar);

    EXPECT_TRUE(testsupport::drag(scopeBar, start, start - QPointF(120, 0),
                                  [&] { return scrollView->contentOffset().x() > 0; }));
    // QScroller may keep the content gliding after the release. Stopping it keeps the offset still
    // for the checks and the click that follow.
    QScroller::scroller(scrollView)->stop();
    EXPECT_EQ(scrollView->contentOffset().y(), 0);
    EXPECT_TRUE(recorder.taps.isEmpty());
    EXPECT_FALSE(sorting->isHighlighted());

    // A tap through the same road still selects the scope.
    QTest::mouseClick(sorting, Qt::LeftButton, {}, sorting->rect().center());
    EXPECT_EQ(recorder.taps, QStringList({QStringLiteral("sorting")}));

    // Shorter titles that fit bring the row back into reach.
    scopeBar->setTitle(QStringLiteral("Alle"), QStringLiteral("subcategories"), false);
    scopeBar->setTitle(QStringLiteral("Neu"), QStringLiteral("sorting"), false);
    // Neither call animates, so the row is already refitted here. With scrolling off, an offset
    // left over from the drag would keep the first button out of reach, so it has to go back to 0.
    EXPECT_FALSE(scrollView->isScrollEnabled());
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));

    // Buttons that fit do not scroll: the drag only leaves the button without a tap.
    MZRScopeBar* narrow = bar({{QStringLiteral("sorting"), title(QStringLiteral("Bestseller"))}});
    narrow->setDelegate(&recorder);
    const QPointF centre = narrow->scopeButton(QStringLiteral("sorting"))->frame().center();
    testsupport::drag(narrow, centre, centre - QPointF(120, 0));
    testsupport::drainEvents();
    EXPECT_EQ(narrow->contentScrollView()->contentOffset(), QPointF(0, 0));
    // The one entry is from the click on the earlier bar.
    EXPECT_EQ(recorder.taps.size(), 1);
}

TEST_F(ScopeBar, Screenshots)
{
    const MZRScopeBar::Scopes scopes{{QStringLiteral("subcategories"), title(QStringLiteral("Alle Kategorien"))},
                                     {QStringLiteral("sorting"), title(QStringLiteral("Bestseller"))},
                                     {QStringLiteral("filter"), title(QStringLiteral("Filter"))},
                                     {kMZRScopeLayout, layoutImage()}};
    for (const double width : {320.0, 768.0}) {
        MZRScopeBar* scopeBar = bar(scopes, width);
        scopeBar->setEnabledForScope(false, QStringLiteral("filter"));
        // The width goes into the name, giving mzr-kit-scope-bar-320.png and
        // mzr-kit-scope-bar-768.png, so the second picture does not overwrite the first.
        const QString path = testsupport::screenshotPath(QStringLiteral("mzr-kit-scope-bar-%1.png").arg(width));
        EXPECT_TRUE(testsupport::screenshot(scopeBar, path)) << path.toStdString();
    }
}
