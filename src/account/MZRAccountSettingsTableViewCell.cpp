/*
 * Turns a tenant, a cell type or a plain text into the look of one account row. The kind of value
 * passed to prepareWithObject picks the branch, setCellType prepares the input field, and
 * layoutSubviews decides from m_cellType whether the label or the field shows. The field is made
 * as soon as a type from 1 to 3 is set but dropped only by a layout at type 0, so a change of type
 * has to be followed by setNeedsLayout.
 */
#include "MZRAccountSettingsTableViewCell.h"

#include "MZRAccountSettingsTableViewCellType.h"
#include "MZRMandant.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// The field starts this far right of the image.
constexpr double kTextFieldGap = 15;

} // namespace

MZRAccountSettingsTableViewCell::MZRAccountSettingsTableViewCell(const QString& reuseIdentifier)
    : MZRBaseTableViewCell(Style::Default, reuseIdentifier)
{
}

void MZRAccountSettingsTableViewCell::prepareWithObject(const QVariant& object)
{
    if (object.canConvert<std::shared_ptr<MZRMandant>>()) {
        const auto mandant = object.value<std::shared_ptr<MZRMandant>>();
        // An empty tenant pointer leaves the cell as it was and asks for no layout.
        if (!mandant)
            return;
        textLabel()->setText(mandant->text());
        imageView()->setImage(mandantImage(mandant));
        setCellAccessory(DisclosureArrow);
    } else if (object.canConvert<MZRAccountSettingsTableViewCellType>()) {
        setCellType(object.value<MZRAccountSettingsTableViewCellType>().type());
    } else if (object.typeId() == QMetaType::QString) {
        textLabel()->setText(object.toString());
        textLabel()->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    } else {
        return;
    }
    setNeedsLayout();
}

platform::ui::TextField* MZRAccountSettingsTableViewCell::textField()
{
    // The pointer is null before the first use and again after layoutSubviews has dropped the
    // field, so both cases make a new one.
    if (!m_textField) {
        m_textField = new platform::ui::TextField;
        m_textField->setFont(defaultCellFont());
        contentView()->addSubview(m_textField);
    }
    return m_textField;
}

void MZRAccountSettingsTableViewCell::setCellType(quint64 type)
{
    if (type == m_cellType)
        return;
    // Stored before the switch; layoutSubviews reads it later to choose between label and field.
    m_cellType = type;
    using platform::ui::TextField;
    switch (type) {
    case 1:
        textField()->setKeyboardType(TextField::KeyboardType::Default);
        textField()->setSecureTextEntry(false);
        textField()->setPlaceholder(QString());
        break;
    case 2:
        textField()->setKeyboardType(TextField::KeyboardType::EmailAddress);
        textField()->setSecureTextEntry(false);
        textField()->setPlaceholder(platform::localizedString(QStringLiteral("account_login_username_textfield_placeholder")));
        textField()->setTag(kUserNameTextFieldTag);
        setSelectionStyle(SelectionStyle::None);
        break;
    case 3:
        textField()->setKeyboardType(TextField::KeyboardType::Default);
        textField()->setSecureTextEntry(true);
        textField()->setPlaceholder(platform::localizedString(QStringLiteral("account_login_secure_textfield_placeholder")));
        textField()->setTag(kPasswordTextFieldTag);
        setSelectionStyle(SelectionStyle::None);
        break;
    default:
        break;
    }
    setNeedsLayout();
}

platform::ui::Image MZRAccountSettingsTableViewCell::mandantImage(const std::shared_ptr<MZRMandant>& mandant)
{
    return mandant ? mandant->mandantImage() : platform::ui::Image();
}

platform::ui::Font MZRAccountSettingsTableViewCell::defaultCellFont()
{
    return platform::ui::Font::fontWithName(QStringLiteral("HelveticaNeue-Medium"), 17);
}

void MZRAccountSettingsTableViewCell::prepareForReuse()
{
    // Besides dropping the field, 0 lets the next setCellType run in full even for the type the
    // cell had before.
    m_cellType = 0;
    setNeedsLayout();
}

void MZRAccountSettingsTableViewCell::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    if (m_cellType == 0) {
        textLabel()->setHidden(false);
        // A plain row has no field: it goes, and a later type makes a new one.
        if (platform::ui::TextField* field = m_textField.data()) {
            // Cleared first because deleteLater keeps the object alive for a while: hasTextField()
            // is false at once, and textField() cannot hand out the dying field.
            m_textField = nullptr;
            field->removeFromSuperview();
            field->deleteLater();
        }
        return;
    }
    textLabel()->setHidden(true);
    platform::ui::TextField* field = textField();
    const QRectF image = imageView()->isHidden() || imageView()->image().isNull() ? QRectF() : imageView()->frame();
    // With an image ending at 44 the field starts at 59 and is 261 wide in a 320 wide cell;
    // without an image it starts at 15. The lower bound of 0 keeps a very narrow cell from giving
    // a negative width.
    const double x = image.isNull() ? kTextFieldGap : image.right() + kTextFieldGap;
    field->setFrame(QRectF(x, 0, std::max(0.0, bounds().width() - x), bounds().height()));
}
