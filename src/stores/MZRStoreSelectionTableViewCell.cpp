/*
 * Shows one store as up to three lines of text, with a marker image and an availability icon
 * beside them. The setters and prepareWithObject only record state and then call updateCell, which
 * derives texts and images from that state and asks for a new layout. layoutSubviews measures the
 * texts afresh and places the images, on the left or right depending on the device. The data
 * source sets the store first, then whether availability is shown, then its value.
 */
#include "MZRStoreSelectionTableViewCell.h"

#include "GVKTheming.h"
#include "MZRStoreInfo.h"
#include "MZRTurningImageView.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QStringList>

#include <cmath>

using platform::ui::Image;

namespace {

bool isPad()
{
    return platform::Device::idiom() == platform::Device::Idiom::Pad;
}

// Street, then postal code and city, from the parts that are there.
QString addressLine(const MZRStoreInfo& store)
{
    // Parts that are empty or only blanks are dropped before joining, so no stray separator
    // remains: without a street, "1010" and "Wien" give "1010 Wien" with no leading comma.
    const QString place = QStringList{store.postalCode(), store.city()}.filter(QRegularExpression(QStringLiteral("\\S"))).join(u' ');
    return QStringList{store.address(), place}.filter(QRegularExpression(QStringLiteral("\\S"))).join(QStringLiteral(", "));
}

// Two missing ids do not count as equal: both must be valid. Comparing them as numbers makes an id
// held as text match the same id held as a number.
bool isMainStore(const MZRStoreInfo& store)
{
    const auto mainStore = MZRStoreInfo::mainStore();
    return mainStore && mainStore->storeId().isValid() && store.storeId().isValid()
           && mainStore->storeId().toDouble() == store.storeId().toDouble();
}

} // namespace

MZRStoreSelectionTableViewCell::MZRStoreSelectionTableViewCell(Style style, const QString& reuseIdentifier)
    : MZRBaseTableViewCell(style, reuseIdentifier)
{
    m_storeNameLabel = new platform::ui::Label;
    setFontClass(*m_storeNameLabel, QStringLiteral("FFiRef"));
    contentView()->addSubview(m_storeNameLabel);
    setFontClass(*textLabel(), QStringLiteral("FFiNa"));
    // Not each cell style has a detail label, so it is tested here and wherever it is used.
    if (detailTextLabel())
        setFontClass(*detailTextLabel(), QStringLiteral("FFiAd"));
    // Both marks take the theme's tint and fit their frame without growing: stretched to the
    // tablet's wide marker column they would dwarf the text.
    platform::ui::ImageView* marker = imageView();
    marker->setContentMode(platform::ui::View::ContentMode::ScaleAspectFit);
    marker->setAligning(true);
    marker->setScalesDown(true);
    marker->setScalesUp(false);
    m_availabilityStatusImageView = new MZRTurningImageView;
    m_availabilityStatusImageView->setHidden(true);
    contentView()->addSubview(m_availabilityStatusImageView);
}

void MZRStoreSelectionTableViewCell::prepareWithObject(const QVariant& object)
{
    // An object that is not a store leaves the cell as it was, including the store it showed
    // before.
    if (!object.canConvert<std::shared_ptr<MZRStoreInfo>>())
        return;
    m_storeInfo = object.value<std::shared_ptr<MZRStoreInfo>>();
    updateCell();
}

void MZRStoreSelectionTableViewCell::setDisplayAvailability(bool display)
{
    m_displayAvailability = display;
    updateCell();
}

void MZRStoreSelectionTableViewCell::setAvailability(uint availability)
{
    m_availability = availability;
    // The checking value alone turns the icon; any other value, the answer of a failed request
    // included, stops it.
    if (availability == kAvailabilityChecking)
        showSpinningIndicator();
    else
        hideSpinningIndicator();
    updateCell();
}

void MZRStoreSelectionTableViewCell::showSpinningIndicator()
{
    // The flag makes repeated calls harmless: the animation is started once and stopped once,
    // however often the same availability is set.
    if (m_showsSpinningAnimation)
        return;
    m_showsSpinningAnimation = true;
    m_availabilityStatusImageView->startSpinning();
}

void MZRStoreSelectionTableViewCell::hideSpinningIndicator()
{
    if (!m_showsSpinningAnimation)
        return;
    m_showsSpinningAnimation = false;
    m_availabilityStatusImageView->stopSpinning();
}

void MZRStoreSelectionTableViewCell::updateCell()
{
    const MZRStoreInfo* store = m_storeInfo.get();
    // The city steps in as the first line only when the store has no name addition.
    textLabel()->setText(store ? (store->nameAddition().isEmpty() ? store->city() : store->nameAddition()) : QString());
    m_storeNameLabel->setText(store ? store->name() : QString());
    if (detailTextLabel())
        detailTextLabel()->setText(store ? addressLine(*store) : QString());

    // The main store's mark wins on both devices. Other stores get the general marker on a tablet
    // and none on a phone, where an empty image clears what a reused cell showed.
    if (store && isMainStore(*store))
        imageView()->setImage(Image::imageNamed(QStringLiteral("filiale_select")).withRenderingMode(Image::RenderingMode::AlwaysTemplate));
    else if (isPad())
        imageView()->setImage(Image::imageNamed(QStringLiteral("ortung")).withRenderingMode(Image::RenderingMode::AlwaysTemplate));
    else
        imageView()->setImage(Image());

    m_availabilityStatusImageView->setHidden(!m_displayAvailability);
    m_availabilityImageName = m_displayAvailability ? MZRUtils::availabilityImageNameFromAvailability(int(m_availability)) : QString();
    m_availabilityStatusImageView->setImage(m_displayAvailability ? Image::imageNamed(m_availabilityImageName) : Image());
    // New texts can wrap differently and a marker can come or go, both of which move the frames.
    setNeedsLayout();
}

void MZRStoreSelectionTableViewCell::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    const QRectF content = contentView()->bounds();
    const double width = content.width();
    const double height = content.height();
    const bool hasMarker = !imageView()->image().isNull();
    // The right-hand column is given up only when neither icon nor marker is there. On a phone 320
    // wide, a 60 wide column starts its images at 270 and leaves 270 - 15 - 10 = 245 for text;
    // without it the text gets 305.
    const double column = (!m_displayAvailability && !hasMarker) ? 0 : (isPad() ? 70 : 60);
    const double columnX = width - column + 10;
    const double textX = isPad() ? 80 : 15;
    const double textWidth = std::max(0.0, columnX - textX - 10);

    QList<platform::ui::Label*> labels{m_storeNameLabel, textLabel()};
    if (detailTextLabel())
        labels << detailTextLabel();
    double total = 0;
    QList<double> heights;
    for (platform::ui::Label* label : labels) {
        // Measured at the real text width with ample height, so wrapped lines count; rounding up
        // keeps the last line from being cut by a fraction.
        heights << std::ceil(label->sizeThatFits(QSizeF(textWidth, 10000)).height());
        total += heights.back();
    }
    // The block of labels is centred. If it is taller than the row it starts at the top edge
    // instead of above it.
    double y = std::max(0.0, (height - total) / 2);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        labels[i]->setFrame(QRectF(textX, y, textWidth, heights[i]));
        y += heights[i];
    }

    if (isPad()) {
        imageView()->setFrame(QRectF(15, 0, 50, height));
    } else if (hasMarker) {
        const QSizeF size = imageView()->image().size();
        // Keeps the image's proportions at a width of 30: an image of 40 by 20 becomes 15 high.
        // The width test avoids a division by zero.
        const double markerHeight = size.width() > 0 ? std::floor(30 * size.height() / size.width()) : 0;
        imageView()->setFrame(QRectF(columnX, 5, 30, markerHeight));
    }
    const QSizeF icon = m_availabilityStatusImageView->image().isNull() ? QSizeF() : m_availabilityStatusImageView->image().size();
    // Half the icon's own width is added as a left margin, so an icon 20 wide starts 10 into the
    // column.
    m_availabilityStatusImageView->setFrame(QRectF(columnX + icon.width() / 2, (height - icon.height()) / 2, icon.width(), icon.height()));
}
