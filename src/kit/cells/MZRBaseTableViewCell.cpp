/*
 * Gives table cells a common look and fills them from a list of values. The constructor applies
 * fonts, colours and indentation once through setup(); afterwards the accessory and the texts can
 * be changed independently of each other.
 */
#include "MZRBaseTableViewCell.h"

#include "GVKTheming.h"
#include "MZRAppearance.h"

#include "ui/DisclosureIndicatorView.h"
#include "ui/Label.h"

using platform::ui::Color;
using platform::ui::DisclosureIndicatorView;
using platform::ui::Label;
using platform::ui::View;

MZRBaseTableViewCell::MZRBaseTableViewCell(Style style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setup();
}

void MZRBaseTableViewCell::setup()
{
    setFontClass(*textLabel(), QStringLiteral("FTab"));
    // The detail label can be null, so it is checked here and again in prepareWithObject().
    if (Label* detail = detailTextLabel())
        setFontClass(*detail, QStringLiteral("FTabEnum"));
    setBackgroundColor(Color::clearColor());
    auto* selectedBackground = new View;
    selectedBackground->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf4")));
    setSelectedBackgroundView(selectedBackground);
    setIndentationLevel(1);
    setIndentationWidth(20);
    setSeparatorInset(QMarginsF());
    setSelectionStyle(SelectionStyle::Default);
}

// The stored kind is what suppresses repeated work: setting the same kind again builds no new
// arrow view.
void MZRBaseTableViewCell::setCellAccessory(uint kind)
{
    if (kind == m_cellAccessory)
        return;
    m_cellAccessory = kind;
    setUpAccessoryWithType(kind);
}

void MZRBaseTableViewCell::setUpAccessoryWithType(uint kind)
{
    switch (kind) {
    case DisclosureArrow:
        // A checkmark type set earlier can stay, since the accessory view hides it.
        setAccessoryView(new DisclosureIndicatorView(MZRAppearance::sharedInstance().globalTintColor()));
        break;
    case Checkmark:
        // An accessory view would hide the checkmark, so an arrow left from before goes.
        setAccessoryView(nullptr);
        setAccessoryType(AccessoryType::Checkmark);
        break;
    default:
        setAccessoryView(nullptr);
        setAccessoryType(AccessoryType::None);
        break;
    }
}

// Takes a variant list or a string list and leaves the cell untouched for other types. An empty
// list clears the title. With three values the first becomes the title, the last the detail, and
// the middle one is not shown.
void MZRBaseTableViewCell::prepareWithObject(const QVariant& object)
{
    if (object.typeId() != QMetaType::QVariantList && object.typeId() != QMetaType::QStringList)
        return;
    const QVariantList values = object.toList();
    textLabel()->setText(values.isEmpty() ? QString() : values.first().toString());
    // A single element is both first and last: it is the title only.
    if (values.size() > 1 && detailTextLabel())
        detailTextLabel()->setText(values.last().toString());
}
