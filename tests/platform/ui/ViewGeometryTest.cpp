/*
 * Checks how a view's frame in points becomes a widget rectangle in whole pixels, and how views
 * resize, stack, take hits, fit their size and inherit tint. Two suites run one body over a table
 * of cases; the other tests build a small tree by hand. The root usually lives on the stack and
 * its subviews come from new, because a view is a QWidget and deletes its children. The screen
 * scale is shared state, so a test that depends on a certain scale sets it before it builds any
 * view.
 */
#include "foundation/Device.h"
#include "ui/Font.h"
#include "ui/View.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

using platform::Device;
using platform::ui::View;

namespace {

using ScaleGuard = testsupport::ScaleScope;

struct PixelCase {
    double scale;
    QRectF frame;
    QRect pixels;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PixelCase; otherwise a failing case prints as raw bytes.
void PrintTo(const PixelCase& c, std::ostream* out)
{
    *out << "scale " << c.scale << " frame " << c.frame.x() << ',' << c.frame.y() << ' ' << c.frame.width() << 'x'
         << c.frame.height();
}

class FramePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(FramePixels, WidgetGeometryFollowsTheFrameTimesTheScale)
{
    const PixelCase& c = GetParam();
    // Set before the views are built, so their geometry is worked out at this scale from the
    // start.
    ScaleGuard scale(c.scale);
    View root(QRectF(0, 0, 400, 400));
    auto* child = new View(c.frame);
    root.addSubview(child);
    EXPECT_EQ(child->geometry(), c.pixels);
    EXPECT_EQ(child->frame(), c.frame) << "the frame keeps its fractions";
}

// Edges are scaled and rounded first and the size is their difference. At scale 3, x 0.5 gives
// 1.5, so 2, and the right edge 10.5 gives 31.5, so 32: width 30. At scale 1, 10.4 and 30.6 round
// to 10 and 31, so width 21 although 20.2 alone would round to 20. In the last row both edges land
// on 1 and the width is 0.
INSTANTIATE_TEST_SUITE_P(
    Scales, FramePixels,
    ::testing::Values(PixelCase{1, QRectF(10, 20, 30, 40), QRect(10, 20, 30, 40)},
                      PixelCase{2, QRectF(10, 20, 30, 40), QRect(20, 40, 60, 80)},
                      PixelCase{3, QRectF(0.5, 0.5, 10, 10), QRect(2, 2, 30, 30)},
                      // Each edge rounds on its own, so the width may differ from width x scale.
                      PixelCase{1, QRectF(10.4, 0, 20.2, 5), QRect(10, 0, 21, 5)},
                      PixelCase{2, QRectF(0.25, 0, 0.25, 1), QRect(1, 0, 0, 2)}));

// Converting a double that is out of int's range, or not a number, is undefined in C++, so such
// values have to be replaced before they become pixels.
TEST(ViewGeometry, FramesAndFontSizesNoWidgetCanTakeArePinnedToItsLimits)
{
    ScaleGuard scale(1);
    const double nan = std::nan("");
    struct Case {
        QRectF frame;
        QRect pixels;
    };
    // Each edge is pinned by itself. With x at 1e300 both left and right stop at QWIDGETSIZE_MAX,
    // which leaves width 0; from -1e300 with width 1e300 the right edge is 0, so the width is the
    // whole limit. An edge that is not a number counts as 0, and since nan + 10 is still nan, the
    // size becomes 0 too.
    const Case cases[] = {
        {QRectF(1e300, 0, 10, 10), QRect(QWIDGETSIZE_MAX, 0, 0, 10)},
        {QRectF(-1e300, 0, 1e300, 10), QRect(-QWIDGETSIZE_MAX, 0, QWIDGETSIZE_MAX, 10)},
        {QRectF(0, 0, std::numeric_limits<double>::infinity(), 10), QRect(0, 0, QWIDGETSIZE_MAX, 10)},
        {QRectF(nan, nan, 10, 10), QRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(View::pixelRectForFrame(c.frame, {}), c.pixels) << c.frame.x() << ' ' << c.frame.width();

    // QFont takes only pixel sizes above zero. The huge size is expected to end at 1 as well, not
    // at some large maximum.
    for (const double size : {1e300, -1e300, nan})
        EXPECT_EQ(platform::ui::Font::systemFontOfSize(size).toQFont().pixelSize(), 1) << size;
}

// At scale 1 the shared edge 33.3 rounds to 33 for both views: the left one covers pixels 0 to 32
// and the right one starts at 33, without gap or overlap.
TEST(ViewGeometry, ViewsSharingAnEdgeInPointsShareItInPixels)
{
    View root(QRectF(0, 0, 100, 10));
    auto* left = new View(QRectF(0, 0, 33.3, 10));
    auto* right = new View(QRectF(33.3, 0, 33.4, 10));
    root.addSubview(left);
    root.addSubview(right);
    // QRect::right() is the last pixel inside, left + width - 1, hence the + 1.
    EXPECT_EQ(left->geometry().right() + 1, right->geometry().left());
}

// The bounds origin shifts only the pixels: y 50 less origin 40 puts the child at 10, while its
// frame stays at 50. Hit testing and conversion work in the root's bounds coordinates, so (15, 55)
// falls in the child's 10 to 30 by 50 to 70.
TEST(ViewGeometry, BoundsOriginMovesTheSubviewsTheOtherWay)
{
    View root(QRectF(0, 0, 100, 100));
    auto* child = new View(QRectF(10, 50, 20, 20));
    root.addSubview(child);
    root.setBounds(QRectF(0, 40, 100, 100));
    EXPECT_EQ(child->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(child->frame().topLeft(), QPointF(10, 50));
    EXPECT_EQ(root.hitTest(QPointF(15, 55)), child);
    EXPECT_EQ(child->convertPointToView(QPointF(0, 0), &root), QPointF(10, 50));
    EXPECT_EQ(root.convertPointToView(QPointF(10, 50), child), QPointF(0, 0));
}

TEST(ViewGeometry, ASizeQtImposesOnARootViewBecomesItsFrame)
{
    // At scale 2 the 300 x 200 pixels set below are 150 x 100 points; the child's flexible width
    // takes the 50 points gained.
    ScaleGuard scale(2);
    View root(QRectF(0, 0, 100, 100));
    auto* child = new View(QRectF(0, 0, 100, 10));
    child->setAutoresizingMask(View::FlexibleWidth);
    root.addSubview(child);
    // Qt holds back the resize event of a hidden widget until it is shown, so the root has to be
    // visible before the resize.
    root.show();
    root.resize(300, 200); // as a window manager would
    EXPECT_EQ(root.frame().size(), QSizeF(150, 100));
    EXPECT_EQ(child->frame().size(), QSizeF(150, 10));
}

struct AutoresizeCase {
    // Serves both as the printed value and, with other characters replaced, as the end of the
    // test's name, so it must stay unique after that replacement.
    const char* name;
    // Names the parts that may change; whatever is not listed keeps its length.
    View::AutoresizingMask mask;
    QRectF frame;
    QSizeF newSuperviewSize;
    QRectF expected;
};

void PrintTo(const AutoresizeCase& c, std::ostream* out) { *out << c.name; }

class Autoresizing : public ::testing::TestWithParam<AutoresizeCase> {};

// The superview starts at 100 x 40.
TEST_P(Autoresizing, SubviewFollowsItsSuperviewsNewSize)
{
    const AutoresizeCase& c = GetParam();
    View superview(QRectF(0, 0, 100, 40));
    auto* subview = new View(c.frame);
    subview->setAutoresizingMask(c.mask);
    superview.addSubview(subview);
    // The change of size is what drives autoresizing, so mask and superview must be in place
    // before it.
    superview.setFrame(QRectF(QPointF(), c.newSuperviewSize));
    EXPECT_EQ(subview->frame(), c.expected);
}

// Growing from 100 to 200 wide adds 100. It goes to the width (80 to 180), to the left margin (10
// to 110), or half to each margin when both 10-point margins flex (x 60). Shrinking to 5 takes 95
// from a width of 80, which stops at 0 instead of -15.
INSTANTIATE_TEST_SUITE_P(
    Masks, Autoresizing,
    ::testing::Values(
        AutoresizeCase{"fixed", View::AutoresizingNone, QRectF(10, 10, 80, 20), QSizeF(200, 80), QRectF(10, 10, 80, 20)},
        AutoresizeCase{"width", View::FlexibleWidth, QRectF(10, 10, 80, 20), QSizeF(200, 40), QRectF(10, 10, 180, 20)},
        AutoresizeCase{"pinned right", View::FlexibleLeftMargin, QRectF(10, 10, 80, 20), QSizeF(200, 40),
                       QRectF(110, 10, 80, 20)},
        AutoresizeCase{"centred", View::FlexibleLeftMargin | View::FlexibleRightMargin, QRectF(10, 10, 80, 20),
                       QSizeF(200, 40), QRectF(60, 10, 80, 20)},
        AutoresizeCase{"pinned bottom", View::FlexibleTopMargin, QRectF(0, 10, 100, 20), QSizeF(100, 80),
                       QRectF(0, 50, 100, 20)},
        // The change is shared in proportion: width 50 and right margin 50 take half each.
        AutoresizeCase{"width and right margin", View::FlexibleWidth | View::FlexibleRightMargin,
                       QRectF(0, 0, 50, 40), QSizeF(200, 40), QRectF(0, 0, 100, 40)},
        AutoresizeCase{"fills", View::FlexibleWidth | View::FlexibleHeight, QRectF(0, 0, 100, 40), QSizeF(320, 480),
                       QRectF(0, 0, 320, 480)},
        AutoresizeCase{"shrinks to nothing, not below", View::FlexibleWidth, QRectF(10, 0, 80, 40), QSizeF(5, 40),
                       QRectF(10, 0, 0, 40)}),
    [](const auto& info) {
        // GoogleTest accepts only ASCII letters, digits and underscores here, so "pinned right"
        // becomes "pinned_right".
        std::string name = info.param.name;
        // std::isalnum is undefined for negative values, which a plain char can hold; hence the
        // cast.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The superview's switch overrules the subview's mask: with it on, the width would follow to 300.
TEST(ViewGeometry, SubviewsKeepTheirFramesWhenTheSuperviewDoesNotAutoresize)
{
    View superview(QRectF(0, 0, 100, 40));
    superview.setAutoresizesSubviews(false);
    auto* subview = new View(QRectF(0, 0, 100, 40));
    subview->setAutoresizingMask(View::FlexibleWidth);
    superview.addSubview(subview);
    superview.setFrame(QRectF(0, 0, 300, 40));
    EXPECT_EQ(subview->frame().width(), 100);
}

// subviews() lists from back to front. Adding a view that is already there moves it to the end
// instead of listing it twice, and adding it elsewhere takes it out of its old superview.
TEST(ViewHierarchy, AddSubviewStacksOnTopAndMovesBetweenSuperviews)
{
    View first, second;
    auto* a = new View;
    auto* b = new View;
    first.addSubview(a);
    first.addSubview(b);
    EXPECT_EQ(first.subviews(), (QList<View*>{a, b}));
    first.addSubview(a);
    EXPECT_EQ(first.subviews(), (QList<View*>{b, a})) << "adding again brings to front";
    first.insertSubview(a, 0);
    EXPECT_EQ(first.subviews(), (QList<View*>{a, b}));

    second.addSubview(a);
    EXPECT_EQ(a->superview(), &second);
    EXPECT_EQ(first.subviews(), (QList<View*>{b}));

    // Once removed, b has no parent to delete it, so the test takes ownership.
    std::unique_ptr<View> removed(b);
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_TRUE(first.subviews().isEmpty());
}

// QWidget::setParent hides a widget, so a move has to show the view again unless it was hidden on
// purpose. isVisibleTo answers as if the given ancestor were shown, so no window is needed.
TEST(ViewHierarchy, HiddenStaysAsSetAcrossMoves)
{
    View first, second;
    auto* view = new View;
    view->setHidden(true);
    first.addSubview(view);
    second.addSubview(view);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(view->isVisibleTo(&second));
    view->setHidden(false);
    EXPECT_TRUE(view->isVisibleTo(&second));
}

// Listeners of `destroyed` (a navigation item, a toast) and the subviews read the view
// through guards while it goes: it is still a View for them, and they hear of it once.
TEST(ViewHierarchy, WhileAViewGoesItsListenersAndSubviewsStillFindAView)
{
    auto* view = new View;
    auto* subview = new View;
    view->addSubview(subview);
    QWidget* subwidget = subview;
    int notices = 0;
    View* heardOf = nullptr;
    View* superviewOfTheGoingSubview = nullptr;
    // By the time ~QObject runs, the object is no longer a View and qobject_cast would give null.
    // The signal therefore has to come earlier in the destruction, and must not be sent a second
    // time.
    QObject::connect(view, &QObject::destroyed, [&](QObject* object) {
        ++notices;
        heardOf = qobject_cast<View*>(object);
    });
    // Subviews likewise have to go while their superview is still a View; left to ~QWidget, they
    // would find a plain QWidget as parent.
    QObject::connect(subview, &QObject::destroyed,
                     [&] { superviewOfTheGoingSubview = qobject_cast<View*>(subwidget->parentWidget()); });
    // After the delete this serves only as an address to compare with.
    View* const going = view;
    delete view;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(heardOf, going);
    EXPECT_EQ(superviewOfTheGoingSubview, going);
}

// leaf and sibling share tag 7. Going down branch first finds leaf; a search level by level would
// find sibling.
TEST(ViewHierarchy, ViewWithTagSearchesItselfThenDepthFirst)
{
    View root;
    auto* branch = new View;
    auto* leaf = new View;
    auto* sibling = new View;
    root.addSubview(branch);
    branch->addSubview(leaf);
    root.addSubview(sibling);
    leaf->setTag(7);
    sibling->setTag(7);
    root.setTag(1);
    EXPECT_EQ(root.viewWithTag(1), &root);
    EXPECT_EQ(root.viewWithTag(7), leaf);
    EXPECT_EQ(root.viewWithTag(99), nullptr);
}

// The topmost view wins. As each view drops out the hit falls to the one beneath, and at last to
// the root itself.
TEST(ViewHitTest, SkipsHiddenTransparentAndNonInteractiveViews)
{
    View root(QRectF(0, 0, 100, 100));
    auto* below = new View(QRectF(0, 0, 50, 50));
    auto* above = new View(QRectF(0, 0, 50, 50));
    root.addSubview(below);
    root.addSubview(above);
    EXPECT_EQ(root.hitTest(QPointF(10, 10)), above);
    above->setUserInteractionEnabled(false);
    EXPECT_EQ(root.hitTest(QPointF(10, 10)), below);
    below->setAlpha(0);
    EXPECT_EQ(root.hitTest(QPointF(10, 10)), &root);
    EXPECT_EQ(root.hitTest(QPointF(150, 10)), nullptr) << "outside the bounds";
}

TEST(ViewHitTest, AViewsOwnTouchAreaDecidesWhetherItIsHit)
{
    // Takes touches only in its left half, and 20 points beyond its right edge.
    class Shaped : public View {
    public:
        using View::View;
        // The point is in the view's own coordinates. Ranges include their start and exclude their
        // end, so adjoining areas never both claim a point.
        bool pointInside(const QPointF& point) const override
        {
            const QRectF b = bounds();
            const bool leftHalf = point.x() >= b.left() && point.x() < b.center().x();
            const bool beyondRight = point.x() >= b.right() && point.x() < b.right() + 20;
            return point.y() >= b.top() && point.y() < b.bottom() && (leftHalf || beyondRight);
        }
    };
    // The view starts at x 50, so root x 60, 80 and 100 are its own 10, 30 and 50. It takes 0 to
    // 20 and 40 to 60, so the first and last hit. The last lies past its frame's edge at 90, so
    // hitTest must not rule a subview out by its frame.
    View root(QRectF(0, 0, 200, 100));
    auto* shaped = new Shaped(QRectF(50, 0, 40, 40));
    root.addSubview(shaped);
    EXPECT_EQ(root.hitTest(QPointF(60, 10)), shaped) << "left half";
    EXPECT_EQ(root.hitTest(QPointF(80, 10)), &root) << "right half is not its own";
    EXPECT_EQ(root.hitTest(QPointF(100, 10)), shaped) << "beyond its frame";
}

TEST(ViewSizing, SizeToFitTakesSizeThatFitsAndKeepsTheOrigin)
{
    class Fixed : public View {
    public:
        // Ignores the proposed size, so the result can only come from this override.
        QSizeF sizeThatFits(const QSizeF&) const override { return QSizeF(42, 17); }
    } view;
    view.setFrame(QRectF(5, 6, 1, 1));
    view.sizeToFit();
    EXPECT_EQ(view.frame(), QRectF(5, 6, 42, 17));
}

TEST(ViewTint, InheritedUntilSetAndChangesReachTheInheritors)
{
    class Watching : public View {
    public:
        int changes = 0;

    protected:
        void tintColorDidChange() override { ++changes; }
    };
    View root;
    auto* middle = new View;
    auto* leaf = new Watching;
    root.addSubview(middle);
    middle->addSubview(leaf);
    EXPECT_EQ(leaf->tintColor(), platform::ui::Color::systemBlueColor());

    // Building the tree may already have sent notices; count only from here.
    leaf->changes = 0;
    root.setTintColor(platform::ui::Color::redColor());
    EXPECT_EQ(leaf->tintColor(), platform::ui::Color::redColor());
    EXPECT_EQ(leaf->changes, 1);

    middle->setTintColor(platform::ui::Color::greenColor());
    // middle now has its own tint, so this change stops there and leaf's count stays at 2.
    root.setTintColor(platform::ui::Color::blueColor());
    EXPECT_EQ(leaf->tintColor(), platform::ui::Color::greenColor()) << "the nearest own tint wins";
    EXPECT_EQ(leaf->changes, 2) << "only the middle's change reached the leaf";
}

} // namespace
