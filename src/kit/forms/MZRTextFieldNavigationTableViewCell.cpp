/*
 * Ties a text field to an item so that the item holds what was typed. Preparing sets up the field
 * from the item's type, placeholder and text; after that, a change notification copies the field's
 * text back into the item. Row selection and the field's editing state are kept in step, and
 * layout puts the field beside the title, or at the title's place when there is none.
 */
#include "MZRTextFieldNavigationTableViewCell.h"

#include "MZRDefaultReuseIdentifier.h"

#include "GVKTheming.h"

#include "foundation/NotificationCenter.h"
#include "ui/Label.h"

#include <QPointer>

#include <algorithm>

using platform::ui::TextField;

namespace {

constexpr quint64 kEmailType = 2;
constexpr quint64 kPasswordType = 3;
constexpr double kFieldHeight = 30;
constexpr double kTitleGap = 8;

// Fields of all rows of a table start at the same x, whatever their titles.
double titleColumnWidth(double contentWidth) { return std::clamp(contentWidth * 0.33, 100.0, 180.0); }

} // namespace

MZRTextFieldNavigationTableViewCell::MZRTextFieldNavigationTableViewCell(const QString& reuseIdentifier)
    : MZRNavigationTableViewCell(reuseIdentifier)
{
    m_textInputLabel = new TextField;
    // The field keeps its own font when the theme has none under this name.
    if (const platform::ui::Font font = gvk_fontWithName(QStringLiteral("FTab")); !font.isNull())
        m_textInputLabel->setFont(font);
    m_textInputLabel->setDelegate(this);
    contentView()->addSubview(m_textInputLabel);
    titleLabel()->setLineBreakMode(platform::ui::Label::LineBreakMode::TruncateTail);

    // The guarded pointer turns null once the cell is destroyed, so a late notification does
    // nothing.
    QPointer<MZRTextFieldNavigationTableViewCell> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::ui::TextFieldTextDidChangeNotification,
        [self](const platform::Notification&) {
            if (self)
                self->textDidChange();
        },
        m_textInputLabel);
}

MZRTextFieldNavigationTableViewCell::~MZRTextFieldNavigationTableViewCell()
{
    // The field still exists at this point, so both links back to the cell, the observer and the
    // delegate, are cut before the rest of the cell goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_textInputLabel->setDelegate(nullptr);
}

MZRTextFieldNavigationTableViewCell* MZRTextFieldNavigationTableViewCell::navigationTableViewCellWithType(quint64 type)
{
    return new MZRTextFieldNavigationTableViewCell(mzr_defaultReuseIdentifier<MZRTextFieldNavigationTableViewCell>()
                                                   + QString::number(type));
}

void MZRTextFieldNavigationTableViewCell::setSecureTextField(bool secure)
{
    // Preparing calls this every time, so the field is only touched on a real change. The flag
    // must follow the field: switching the field directly would make this test skip a needed
    // update.
    if (secure == m_secureTextField)
        return;
    m_secureTextField = secure;
    m_textInputLabel->setSecureTextEntry(secure);
}

void MZRTextFieldNavigationTableViewCell::prepareCellWithNavigationTableItem(const Item& item)
{
    MZRNavigationTableViewCell::prepareCellWithNavigationTableItem(item);
    // Set for every type, so a cell shown with another type keeps nothing of the last.
    m_textInputLabel->setKeyboardType(item->type() == kEmailType ? TextField::KeyboardType::EmailAddress
                                                                 : TextField::KeyboardType::Default);
    setSecureTextField(item->type() == kPasswordType);
    m_textInputLabel->setPlaceholder(item->placeholder());
    if (!item->text().isNull())
        m_textInputLabel->setText(item->text());
}

void MZRTextFieldNavigationTableViewCell::textDidChange()
{
    // A cell without an item, such as a pooled one, drops the change instead of writing it
    // anywhere.
    if (const Item& item = navigationTableCellItem())
        item->setText(m_textInputLabel->text());
}

void MZRTextFieldNavigationTableViewCell::setSelected(bool selected)
{
    MZRNavigationTableViewCell::setSelected(selected);
    // The base reports false to the platform whatever it is given, so the wish to edit is taken
    // from the argument. A field already in the right state is left alone, and deselecting the row
    // ends editing.
    if (selected == m_textInputLabel->isFirstResponder())
        return;
    if (selected)
        m_textInputLabel->becomeFirstResponder();
    else
        m_textInputLabel->resignFirstResponder();
}

bool MZRTextFieldNavigationTableViewCell::textFieldShouldReturn(TextField* field)
{
    // Giving up first responder is what ends editing; the return value alone is just the answer to
    // the field.
    field->resignFirstResponder();
    return true;
}

void MZRTextFieldNavigationTableViewCell::layoutSubviews()
{
    MZRNavigationTableViewCell::layoutSubviews();
    const double height = bounds().height();
    const double x = titleX();
    const double right = contentRight();
    double fieldX = x;
    if (!titleLabel()->text().isEmpty()) {
        // A third of the content width within limits: 400 gives 132, while 240 is raised to 100
        // and 600 is cut to 180.
        const double titleWidth = titleColumnWidth(contentView()->frame().width());
        const QRectF title = titleLabel()->frame();
        // Only x and width change; the vertical place and height stay as the inherited layout set
        // them.
        titleLabel()->setFrame(QRectF(x, title.y(), titleWidth, title.height()));
        fieldX = x + titleWidth + kTitleGap;
    }
    // The field is centred at a fixed height and runs to the accessory. Its width stops at 0 when
    // the title column uses up the row.
    m_textInputLabel->setFrame(
        QRectF(fieldX, (height - kFieldHeight) / 2, std::max(0.0, right - fieldX), kFieldHeight));
}
