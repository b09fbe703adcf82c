/*
 * Draws small view trees into pictures and compares single pixels with the colours that frames,
 * alpha, rotation, clipping and backgrounds should give. Each test builds its views, renders them
 * with a screenshot, grab() or render(), and reads points chosen to lie clearly inside or outside
 * a shape. Where a test multiplies by Device::scale(), its coordinates are points of the root view
 * and the product is the pixel in the picture. Several tests guard shortcuts in painting: a
 * background or Qt's clearing may be left out only where no pixel changes by it, so they look for
 * what would shine through a hole.
 */
#include "TestSupport.h"
#include "foundation/Device.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// A small card as a screen would build it; also written out as a PNG to look at.
TEST(ComposedView, ACardDrawsItsPartsWhereTheirFramesSay)
{
    View card(QRectF(0, 0, 320, 140));
    card.setBackgroundColor(Color::whiteColor());

    QImage cover(QSize(60, 90), QImage::Format_ARGB32_Premultiplied);
    cover.fill(QColor(40, 90, 160));
    // The frame is 26 higher than the 60 x 90 cover, so aspect fit leaves 13 free above and below:
    // the cover spans y 25 to 115, with (42, 70) inside it and (42, 20) above it.
    auto* coverView = new ImageView(QRectF(12, 12, 60, 116));
    coverView->setContentMode(View::ContentMode::ScaleAspectFit);
    coverView->setImage(Image(cover));
    card.addSubview(coverView);

    // Height 0 is only a start: sizeToFit() sets it from the text, the font and the limit of two
    // lines, so those must be set first.
    auto* title = new Label(QRectF(84, 12, 224, 0));
    title->setText(QStringLiteral("Der Fänger im Roggen – eine sehr lange Titelzeile, die umbricht"));
    title->setFont(Font::boldSystemFontOfSize(16));
    title->setNumberOfLines(2);
    title->sizeToFit();
    card.addSubview(title);

    auto* price = new Label(QRectF(84, 60, 224, 20));
    price->setText(QStringLiteral("12,00 €"));
    price->setTextColor(Color::fromQColor(QColor(200, 30, 30)));
    card.addSubview(price);

    auto* buy = new Button(Button::ButtonType::Custom, QRectF(84, 92, 120, 36));
    buy->setTitle(QStringLiteral("In den Warenkorb"));
    buy->setBackgroundColor(Color::fromQColor(QColor(30, 130, 60)));
    buy->setCornerRadius(6);
    card.addSubview(buy);

    card.show();
    EXPECT_NEAR(title->frame().height(), 2 * title->font().lineHeight(), 1) << "two lines, then truncated";

    const QString path = testsupport::screenshotPath(QStringLiteral("mzr-platform-ui-card.png"));
    ASSERT_TRUE(testsupport::screenshot(&card, path));
    const QImage shot(path);
    // The pixels below are read at unscaled coordinates, which holds only if the picture has one
    // pixel per point.
    ASSERT_EQ(shot.size(), QSize(320, 140));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(42, 70), QColor(40, 90, 160)) << "the cover, aspect-fitted";
    EXPECT_EQ(shot.pixelColor(42, 20), QColor(Qt::white)) << "above the fitted cover";
    // 6 in and 4 down from the button's corner: near the edge, yet inside the rounding of radius
    // 6.
    EXPECT_EQ(shot.pixelColor(90, 96), QColor(30, 130, 60)) << "the button's background";
}

TEST(ComposedView, AlphaBlendsTheViewWithItsSubviewsOverWhatLiesBelow)
{
    View root(QRectF(0, 0, 40, 20));
    root.setBackgroundColor(Color::whiteColor());
    auto* veil = new View(QRectF(0, 0, 20, 20));
    veil->setBackgroundColor(Color::blackColor());
    auto* inner = new View(QRectF(10, 0, 10, 20));
    inner->setBackgroundColor(Color::redColor());
    veil->addSubview(inner);
    // The alpha belongs to veil alone; inner must get it by being drawn into the same picture as
    // veil before that picture is blended.
    veil->setAlpha(0.5);
    root.addSubview(veil);

    const QImage shot = root.grab().toImage();
    EXPECT_NEAR(shot.pixelColor(5, 10).red(), 128, 2);
    // Red over black gives pure red, which at half alpha over white keeps red at 255. Blending the
    // two views one after the other would give about 191: white goes to 128 under the black, then
    // halfway back to 255.
    EXPECT_EQ(shot.pixelColor(15, 10).red(), 255);
    EXPECT_NEAR(shot.pixelColor(15, 10).green(), 128, 2) << "the subview is half transparent too";
    EXPECT_EQ(shot.pixelColor(30, 10), QColor(Qt::white));
}

} // namespace

// A turned view paints itself and its subviews as one turned picture, beyond its frame
// where the turn reaches, while frame, bounds and layout stay unturned.
TEST(ComposedView, ATurnedViewPaintsTurnedAboutItsCentre)
{
    // grab() returns device pixels, so points are multiplied by the scale before a pixel is read.
    const double s = platform::Device::scale();
    View root(QRectF(0, 0, 200, 200));
    root.setBackgroundColor(Color::whiteColor());
    auto* square = new View(QRectF(50, 50, 100, 100));
    square->setBackgroundColor(Color::redColor());
    auto* inner = new View(QRectF(0, 0, 100, 100));
    inner->setBackgroundColor(Color::blackColor());
    square->addSubview(inner);
    root.addSubview(square);
    // An eighth of a turn puts the corners 100 * sqrt(2) / 2, about 70.7, from the centre (100,
    // 100) along the axes. (40, 100) is 60 away and so inside; (53, 53) is 47 off both ways, 94 in
    // sum and more than 70.7, so outside.
    square->setRotation(M_PI / 4);

    EXPECT_EQ(square->frame(), QRectF(50, 50, 100, 100));
    EXPECT_EQ(square->bounds(), QRectF(0, 0, 100, 100));
    const QRectF turned = square->transformedFrame();
    EXPECT_NEAR(turned.width(), 100 * std::sqrt(2.0), 1e-9);
    EXPECT_EQ(turned.center(), QPointF(100, 100));

    QImage shot = root.grab().toImage();
    EXPECT_EQ(shot.pixelColor(int(53 * s), int(53 * s)), QColor(Qt::white)) << "the corner turned away";
    EXPECT_EQ(shot.pixelColor(int(40 * s), int(100 * s)), QColor(Qt::black)) << "the turned subview reaches out";

    // Alpha and rotation together: black at half alpha over white gives 128, at a point that only
    // the turned picture reaches.
    square->setAlpha(0.5);
    shot = root.grab().toImage();
    EXPECT_NEAR(shot.pixelColor(int(40 * s), int(100 * s)).red(), 128, 2) << "alpha keeps the turn";
    square->setAlpha(1);
    // Back at angle 0 both points swap colours: (53, 53) lies in the unturned square from 50 to
    // 150, and (40, 100) lies left of it.
    square->setRotation(0);
    shot = root.grab().toImage();
    EXPECT_EQ(shot.pixelColor(int(53 * s), int(53 * s)), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(int(40 * s), int(100 * s)), QColor(Qt::white));
    EXPECT_EQ(square->transformedFrame(), square->frame());
}

// A turned view paints its subviews itself, so it must paint them as Qt would: hidden
// ones not at all, each clipped to its rect, and plain widgets among them too. Half a
// turn puts a point (x, y) of the square at (100 - x, 100 - y).
TEST(ComposedView, ATurnedViewPaintsItsSubviewsAsQtWould)
{
    const double s = platform::Device::scale();
    View root(QRectF(0, 0, 200, 200));
    root.setBackgroundColor(Color::whiteColor());
    auto* square = new View(QRectF(50, 50, 100, 100));
    square->setBackgroundColor(Color::blueColor());
    root.addSubview(square);
    // Returns the child, so that a caller can hide it or give it children of its own.
    const auto addChild = [&](View* parent, const QRectF& frame, const Color& color) {
        auto* child = new View(frame);
        child->setBackgroundColor(color);
        parent->addSubview(child);
        return child;
    };
    addChild(square, QRectF(0, 0, 20, 20), Color::redColor());
    addChild(square, QRectF(0, 80, 20, 20), Color::greenColor())->setHidden(true);
    // Without a background and 20 wide, it holds a yellow child of 60: unclipped, that child would
    // reach x = 100 of the square.
    View* narrow = addChild(square, QRectF(40, 0, 20, 20), Color());
    addChild(narrow, QRectF(0, 0, 60, 20), Color::yellowColor());
    auto* plain = new QWidget(square);
    plain->setAutoFillBackground(true);
    plain->setPalette(QPalette(Qt::black));
    // A plain QWidget knows nothing of points: its geometry has to be converted to pixels first.
    plain->setGeometry(View::pixelRectForFrame(QRectF(0, 40, 20, 20)));
    plain->show();
    // Clipped text that runs past its label: the label must still end it at its rect.
    auto* label = new Label(QRectF(0, 60, 20, 20));
    label->setText(QStringLiteral("WWWWWWWWWWWW"));
    label->setLineBreakMode(Label::LineBreakMode::Clip);
    square->addSubview(label);
    square->setRotation(M_PI);

    const QImage shot = root.grab().toImage();
    // Takes points of root. With the square at 50 and half a turn, root (x, y) shows the square's
    // (150 - x, 150 - y): (140, 140) shows (10, 10), in the red child.
    const auto at = [&](double x, double y) { return shot.pixelColor(int(x * s), int(y * s)); };
    EXPECT_EQ(at(140, 140), QColor(Qt::red)) << "turned with the square";
    EXPECT_EQ(at(60, 60), QColor(Qt::blue));
    EXPECT_EQ(at(140, 60), QColor(Qt::blue)) << "a hidden subview is not painted";
    EXPECT_EQ(at(100, 140), QColor(Qt::yellow));
    // This is (80, 10) of the square: within the yellow child's 60, but past narrow's right edge
    // at 60.
    EXPECT_EQ(at(70, 140), QColor(Qt::blue)) << "a subview is clipped to its superview's rect";
    EXPECT_EQ(at(140, 100), QColor(Qt::black)) << "a plain widget is painted too";
    int beyondLabel = 0;
    // The label lies at x 130 to 150 and y 70 to 90 once turned, and its text would run on to the
    // left. The scan covers that strip and stops 5 short of the label, so that its edge does not
    // count.
    for (double x = 55; x <= 125; x += 0.5) {
        for (double y = 70; y <= 90; y += 0.5)
            beyondLabel += at(x, y) != QColor(Qt::blue);
    }
    EXPECT_EQ(beyondLabel, 0) << "a label's text is clipped to its rect";
}

// A turned view on the same colour as its superview may leave its background out, but
// not over a sibling painted before it.
TEST(ComposedView, ATurnedViewOnItsSuperviewsColourCoversWhatWasPaintedBelowIt)
{
    const double s = platform::Device::scale();
    View backdrop(QRectF(0, 0, 100, 100));
    backdrop.setBackgroundColor(Color::blueColor());
    auto* below = new View(QRectF(10, 10, 80, 80));
    below->setBackgroundColor(Color::redColor());
    backdrop.addSubview(below);
    auto* card = new View(QRectF(20, 20, 60, 60));
    card->setBackgroundColor(Color::blueColor());
    // Three degrees: enough to count as turned, while the card still covers the centre (50, 50)
    // that is read.
    card->setRotation(-M_PI / 60);
    backdrop.addSubview(card);

    QImage shot = backdrop.grab().toImage();
    EXPECT_EQ(shot.pixelColor(int(50 * s), int(50 * s)), QColor(Qt::blue)) << "the card covers the red view";
    // With the red view hidden, the pixel is blue whether the card paints its background or the
    // backdrop shows through.
    below->setHidden(true);
    shot = backdrop.grab().toImage();
    EXPECT_EQ(shot.pixelColor(int(50 * s), int(50 * s)), QColor(Qt::blue));
}

// Drawn alone into a picture, a view may leave Qt's clearing of the picture out only where
// its background covers all of it: no pixel comes out otherwise.
TEST(ComposedView, AViewDrawnAloneLooksAsWithQtsClearing)
{
    struct Case {
        const char* name;
        Color background;
        double cornerRadius;
        double alpha;
        double rotation;
        bool inSuperview;
    };
    const Color blue = Color::blueColor();
    const QList<Case> cases = {
        {"opaque", blue, 0, 1, 0, true},
        {"rounded", blue, 12, 1, 0, true},
        {"translucent background", blue.withAlphaComponent(0.5f), 0, 1, 0, true},
        {"no background", Color(), 0, 1, 0, true},
        {"with an alpha", blue, 0, 0.5, 0, true},
        {"turned on its superview's colour", blue, 0, 1, -M_PI / 60, true},
        {"a window", blue, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        View superview(QRectF(0, 0, 100, 100));
        superview.setBackgroundColor(blue);
        auto* view = new View(QRectF(10, 10, 60, 60));
        view->setBackgroundColor(c.background);
        view->setCornerRadius(c.cornerRadius);
        view->setClipsToBounds(c.cornerRadius > 0);
        view->setAlpha(c.alpha);
        view->setRotation(c.rotation);
        if (c.inSuperview)
            superview.addSubview(view);
        // Holds the view only in the case without a superview; otherwise it stays null, so the
        // view is not deleted here.
        std::unique_ptr<View> owned(c.inSuperview ? nullptr : view);
        // Renders over a picture already filled with a colour: a pixel that neither the clearing
        // nor the view writes keeps that colour.
        const auto draw = [&](const QColor& before) {
            QImage picture(view->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(before);
            view->render(&picture);
            return picture;
        };
        const QImage onGreen = draw(Qt::green);
        const QImage onRed = draw(Qt::red);
        // The first two pictures are drawn with the attribute as the view has set it. Cleared now,
        // it makes Qt clear the picture itself, and the same two drawings must come out again. The
        // order matters: drawn after this line, onGreen and onRed would compare Qt's clearing with
        // itself.
        view->setAttribute(Qt::WA_NoSystemBackground, false);
        EXPECT_EQ(onGreen, draw(Qt::green)) << c.name;
        EXPECT_EQ(onRed, draw(Qt::red)) << c.name;
        if (QString::fromLatin1(c.name) == QLatin1String("opaque")) {
            // Equal on green and on red means that nothing of the earlier picture is left.
            EXPECT_EQ(onGreen, onRed) << "an opaque view covers all";
        }
    }
}

namespace {

// A view class that draws nothing of its own, or one that draws a bar.
class Composite : public View {
public:
    explicit Composite(bool drawsBar)
        : View(QRectF(10, 10, 40, 40))
        , m_drawsBar(drawsBar)
    {
        // Must agree with drawRect(): the same flag decides both, so a view that says it draws
        // nothing of its own really draws nothing there.
        setDrawsOwnContent(drawsBar);
    }

protected:
    void drawRect(QPainter& painter, const QRectF&) override
    {
        if (m_drawsBar)
            painter.fillRect(QRectF(0, 0, 40, 10), Qt::yellow);
    }

private:
    bool m_drawsBar;
};

} // namespace

// Whether it draws content of its own or not, a view paints its background and subviews.
TEST(ComposedView, AViewOfSubviewsOnlyStillPaintsItsBackgroundAndSubviews)
{
    const double s = platform::Device::scale();
    struct Case {
        const char* name;
        bool drawsOwnContent;
        Color background;
        QColor middle;
        QColor top;
    };
    // The top colour is the uppermost layer there: the bar if there is one, else the view's
    // background, else root's blue. The middle is the red subview in each case.
    const QList<Case> cases = {
        {"subviews only, no background", false, Color(), Qt::red, Qt::blue},
        {"subviews only, with a background", false, Color::greenColor(), Qt::red, Qt::green},
        {"own content, no background", true, Color(), Qt::red, Qt::yellow},
        {"own content, with a background", true, Color::greenColor(), Qt::red, Qt::yellow},
    };
    for (const Case& c : cases) {
        View root(QRectF(0, 0, 60, 60));
        root.setBackgroundColor(Color::blueColor());
        auto* view = new Composite(c.drawsOwnContent);
        view->setBackgroundColor(c.background);
        auto* subview = new View(QRectF(10, 15, 20, 20));
        subview->setBackgroundColor(Color::redColor());
        view->addSubview(subview);
        root.addSubview(view);
        const QImage shot = root.grab().toImage();
        // The view starts at (10, 10), so this is its (20, 25), inside the subview, and the next
        // point is its (20, 2), inside the bar's 10 and above the subview, which starts at 15.
        EXPECT_EQ(shot.pixelColor(int(30 * s), int(35 * s)), c.middle) << c.name;
        EXPECT_EQ(shot.pixelColor(int(30 * s), int(12 * s)), c.top) << c.name;
    }
}

// A background is left out only under subviews that paint theirs opaque over it: whatever
// else stands on it (hidden, see-through, rounded, clipped away, half-shown) leaves no hole.
TEST(ComposedView, ABackgroundUnderOpaqueSubviewsLeavesNoHoleAnywhereElse)
{
    const double s = platform::Device::scale();
    const Color green = Color::greenColor();
    // The same tree is rendered once after show() and once without it; both must give the same
    // colours.
    for (const bool shown : {true, false}) {
        View root(QRectF(0, 0, 200, 100));
        root.setBackgroundColor(Color::whiteColor());
        // A row in a cell, as in a list: two levels down, partly out of its cell.
        auto* cell = new View(QRectF(0, 0, 100, 40));
        auto* row = new View(QRectF(0, 0, 100, 60));
        row->setBackgroundColor(green);
        cell->addSubview(row);
        root.addSubview(cell);
        // Adds the view to root before returning it, so the hiding, alpha and rounding below
        // change a view that is already in place.
        const auto add = [&root](const QRectF& frame, const Color& color) {
            auto* view = new View(frame);
            view->setBackgroundColor(color);
            root.addSubview(view);
            return view;
        };
        add(QRectF(110, 0, 40, 40), green)->setHidden(true);
        add(QRectF(160, 0, 40, 40), Color::blackColor())->setAlpha(0.5);
        add(QRectF(110, 50, 40, 40), green.withAlphaComponent(0.5f));
        View* rounded = add(QRectF(160, 50, 40, 40), green);
        rounded->setCornerRadius(15);
        rounded->setClipsToBounds(true);
        if (shown)
            root.show();
        QImage picture(root.size(), QImage::Format_ARGB32_Premultiplied);
        // Red is used by none of the views, so a spot that root wrongly leaves out shows up as
        // red.
        picture.fill(Qt::red);
        root.render(&picture);
        const auto at = [&](double x, double y) { return picture.pixelColor(int(x * s), int(y * s)); };
        const char* how = shown ? "shown" : "painted by a superview";
        EXPECT_EQ(at(50, 20), QColor(Qt::green)) << how << ": the row";
        // Inside the row's frame, 60 high, but below the cell's 40: root must not take the whole
        // row for covered.
        EXPECT_EQ(at(50, 50), QColor(Qt::white)) << how << ": the row out of its cell";
        EXPECT_EQ(at(130, 20), QColor(Qt::white)) << how << ": under a hidden view";
        // Over a red hole, half black would give red without green, so equal parts prove the white
        // below.
        EXPECT_EQ(at(180, 20).red(), at(180, 20).green()) << how << ": half-black over white is grey";
        EXPECT_GT(at(130, 70).red(), 100) << how << ": half-green over white";
        // Half green over white has equal red and blue; over a red hole the blue would be missing.
        EXPECT_EQ(at(130, 70).red(), at(130, 70).blue()) << how << ": half-green over white";
        // The corner's circle has its centre at (175, 65) and radius 15; this point is 14 off both
        // ways, almost 20 away.
        EXPECT_EQ(at(161, 51), QColor(Qt::white)) << how << ": outside a rounded view's corner";
        EXPECT_EQ(at(180, 70), QColor(Qt::green)) << how << ": inside the rounded view";
    }
}
