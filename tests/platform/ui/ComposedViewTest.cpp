#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QDir>
#include <QImage>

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
    auto* coverView = new ImageView(QRectF(12, 12, 60, 116));
    coverView->setContentMode(View::ContentMode::ScaleAspectFit);
    coverView->setImage(Image(cover));
    card.addSubview(coverView);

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
    ASSERT_EQ(shot.size(), QSize(320, 140));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(42, 70), QColor(40, 90, 160)) << "the cover, aspect-fitted";
    EXPECT_EQ(shot.pixelColor(42, 20), QColor(Qt::white)) << "above the fitted cover";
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
    veil->setAlpha(0.5);
    root.addSubview(veil);

    const QImage shot = root.grab().toImage();
    EXPECT_NEAR(shot.pixelColor(5, 10).red(), 128, 2);
    EXPECT_EQ(shot.pixelColor(15, 10).red(), 255);
    EXPECT_NEAR(shot.pixelColor(15, 10).green(), 128, 2) << "the subview is half transparent too";
    EXPECT_EQ(shot.pixelColor(30, 10), QColor(Qt::white));
}

} // namespace
