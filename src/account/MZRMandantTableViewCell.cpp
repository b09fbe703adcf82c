/*
 * Fills a reusable table row from a variant, either with a tenant's text, image and arrow or with
 * a centred string.
 */
#include "MZRMandantTableViewCell.h"

#include "MZRMandant.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

using platform::ui::Label;

MZRMandantTableViewCell::MZRMandantTableViewCell(const QString& reuseIdentifier)
    : MZRBaseTableViewCell(Style::Default, reuseIdentifier)
{
}

void MZRMandantTableViewCell::prepareWithObject(const QVariant& object)
{
    // The variant must hold exactly this shared pointer type; a raw pointer to a tenant would not
    // match.
    if (object.metaType() == QMetaType::fromType<std::shared_ptr<MZRMandant>>()) {
        const auto mandant = object.value<std::shared_ptr<MZRMandant>>();
        if (!mandant)
            return;
        textLabel()->setText(mandant->text());
        imageView()->setImage(mandant->mandantImage());
        setCellAccessory(DisclosureArrow);
    } else if (object.typeId() == QMetaType::QString) {
        // Image and accessory are not touched here, so a row that showed a tenant before relies on
        // prepareForReuse to have removed them.
        textLabel()->setText(object.toString());
        textLabel()->setTextAlignment(Label::TextAlignment::Center);
    }
    setNeedsLayout();
}

void MZRMandantTableViewCell::prepareForReuse()
{
    // The base's reset is left out on purpose: only what this cell changes goes back.
    setCellAccessory(None);
    textLabel()->setTextAlignment(Label::TextAlignment::Left);
    imageView()->setImage(platform::ui::Image());
}
