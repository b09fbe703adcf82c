/*
 * Checks that the chevron is drawn in its own tint and that a table cell uses it as its disclosure
 * accessory. The first test renders the view alone through coveredPixels() and compares the colour
 * of the pixels returned; the second looks for the view among the cell's children and checks its
 * tint and place.
 */
#include "ui/DisclosureIndicatorView.h"
#include "ui/TableViewCell.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::ui::Color;
using platform::ui::DisclosureIndicatorView;
using platform::ui::TableViewCell;
using platform::ui::View;

namespace {

// Every pixel the chevron covers well, unpremultiplied; edges are left out, where
// rounding at low alpha blurs the colour.
QList<QColor> coveredPixels(View& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without DrawWindowBackground the picture stays transparent wherever the view itself draws
    // nothing.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image = image.convertToFormat(QImage::Format_ARGB32);
    QList<QColor> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // From half alpha on, undoing the premultiplication is off by about 1, within the
            // tolerance of 3. At alpha 4, a green of 122 is stored as 2 and comes back as about
            // 127.
            if (pixel.alpha() >= 128)
                pixels << pixel;
        }
    }
    return pixels;
}

} // namespace

TEST(DisclosureIndicatorView, DrawsInTheOneColourItIsGivenWhateverItsSuperviewsTint)
{
    View row(QRectF(0, 0, 40, 40));
    row.setTintColor(Color::redColor());
    const Color teal = Color::fromQColor(QColor(0, 122, 140));
    auto* chevron = new DisclosureIndicatorView(teal);
    row.addSubview(chevron);

    EXPECT_EQ(chevron->frame().size(), QSizeF(8, 13));
    EXPECT_EQ(chevron->tintColor(), teal);
    EXPECT_FALSE(chevron->isUserInteractionEnabled());
    const QList<QColor> pixels = coveredPixels(*chevron);
    // With no pixels the loop below would pass without checking anything.
    ASSERT_GT(pixels.size(), 10);
    for (const QColor& pixel : pixels) {
        EXPECT_LE(std::abs(pixel.red() - 0), 3);
        EXPECT_LE(std::abs(pixel.green() - 122), 3);
        EXPECT_LE(std::abs(pixel.blue() - 140), 3);
    }
}

TEST(DisclosureIndicatorView, IsTheTableCellsDisclosureAccessoryInTheCellsTint)
{
    TableViewCell cell(TableViewCell::Style::Default);
    cell.setFrame(QRectF(0, 0, 320, 44));
    cell.setTintColor(Color::redColor());
    cell.setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell.layoutIfNeeded();

    const auto chevrons = cell.findChildren<DisclosureIndicatorView*>();
    ASSERT_EQ(chevrons.size(), 1);
    EXPECT_EQ(chevrons.front()->tintColor(), Color::redColor());
    // 320 - 15 - 8 = 297 leaves 15 at the right; (44 - 13) / 2 = 15.5 centres it.
    EXPECT_EQ(chevrons.front()->frame(), QRectF(297, 15.5, 8, 13));

    cell.setAccessoryType(TableViewCell::AccessoryType::Checkmark);
    // No layout or event loop runs in between: the chevron has to be gone as soon as the type
    // changes.
    EXPECT_TRUE(cell.findChildren<DisclosureIndicatorView*>().isEmpty());
}
