/*
 * Maps row types to cell classes and provides the plain cell used for types 0 and 4, which is also
 * the base of the other navigation cells. A cell is created for a type, prepared with an item,
 * laid out from that item and stripped of it before reuse. The item is shared with its other
 * holders, so the cell sees their later changes to it.
 */
#include "MZRNavigationTableViewCell.h"

#include "MZRDefaultReuseIdentifier.h"
#include "MZRMandantNavigationTableViewCell.h"
#include "MZRNavigationTableViewCellFactory.h"
#include "MZRSegmentedControlNavigationTableViewCell.h"
#include "MZRTextFieldNavigationTableViewCell.h"
#include "MZRTitleTextNavigationTableViewCell.h"

#include "GVKTheming.h"

#include "ui/Label.h"

namespace {

constexpr quint64 kNavigationType = 0;
constexpr quint64 kActionType = 4;

// Lets the shared factory interface reach the static creation function of the cell class. The
// types grouped here must match those in
// MZRNavigationTableViewCell::navigationTableViewCellWithType(), or the class name given for a
// type would differ from the cell made for it.
class NavigationCellFactory : public MZRNavigationTableViewCellFactory {
public:
    QString cellClassNameForType(quint64 type) const override
    {
        switch (type) {
        case 0:
        case 4:
            return mzr_defaultReuseIdentifier<MZRNavigationTableViewCell>();
        case 1:
        case 2:
        case 3:
            return mzr_defaultReuseIdentifier<MZRTextFieldNavigationTableViewCell>();
        case 5:
            return mzr_defaultReuseIdentifier<MZRTitleTextNavigationTableViewCell>();
        case 6:
        case 7:
        case 8:
            return mzr_defaultReuseIdentifier<MZRMandantNavigationTableViewCell>();
        case 9:
            return mzr_defaultReuseIdentifier<MZRSegmentedControlNavigationTableViewCell>();
        default:
            return QString();
        }
    }

    platform::ui::TableViewCell* navigationTableViewCellWithType(quint64 type) const override
    {
        // The class name is needed: unqualified, this would call itself.
        return MZRNavigationTableViewCell::navigationTableViewCellWithType(type);
    }
};

} // namespace

MZRNavigationTableViewCell::MZRNavigationTableViewCell(const QString& reuseIdentifier)
    : MZRBaseTableViewCell(Style::Default, reuseIdentifier)
{
}

const MZRNavigationTableViewCellFactory& MZRNavigationTableViewCell::cellFactory()
{
    // Built on the first call and shared by later ones; it holds no state of its own.
    static const NavigationCellFactory factory;
    return factory;
}

QString MZRNavigationTableViewCell::resuseIdentifierForType(quint64 type)
{
    return cellFactory().resuseIdentifierForType(type);
}

MZRNavigationTableViewCell* MZRNavigationTableViewCell::navigationTableViewCellWithType(quint64 type)
{
    // Each subclass called here must declare its own static function of this name. Without one,
    // the call would resolve to this function again and recurse without end. An unknown type gives
    // nullptr, which the caller has to handle.
    switch (type) {
    case 0:
    case 4:
        return new MZRNavigationTableViewCell(resuseIdentifierForType(type));
    case 1:
    case 2:
    case 3:
        return MZRTextFieldNavigationTableViewCell::navigationTableViewCellWithType(type);
    case 5:
        return MZRTitleTextNavigationTableViewCell::navigationTableViewCellWithType(type);
    case 6:
    case 7:
    case 8:
        return MZRMandantNavigationTableViewCell::navigationTableViewCellWithType(type);
    case 9:
        return MZRSegmentedControlNavigationTableViewCell::navigationTableViewCellWithType(type);
    default:
        return nullptr;
    }
}

void MZRNavigationTableViewCell::prepareWithObject(const QVariant& object)
{
    if (object.canConvert<Item>()) {
        // A variant can hold a null pointer of the right type; that case goes to the base class
        // like any other object, because the preparation below dereferences the item at once.
        if (const Item item = object.value<Item>()) {
            prepareCellWithNavigationTableItem(item);
            return;
        }
    }
    MZRBaseTableViewCell::prepareWithObject(object);
}

void MZRNavigationTableViewCell::prepareCellWithNavigationTableItem(const Item& item)
{
    // Only types 4 and 0 are styled here. Subclasses call this for their own types too and then
    // get just the texts, the stored item and a new layout.
    if (item->type() == kActionType) {
        textLabel()->setTextAlignment(platform::ui::Label::TextAlignment::Center);
        setFontClass(*textLabel(), QStringLiteral("FB3"));
    } else if (item->type() == kNavigationType) {
        setCellAccessory(DisclosureArrow);
        setFontClass(*textLabel(), QStringLiteral("FTabEm"));
    }
    textLabel()->setText(item->title());
    // The detail label may be absent, so the item's text is shown only where there is one.
    if (platform::ui::Label* detail = detailTextLabel())
        detail->setText(item->text());
    m_navigationTableCellItem = item;
    setNeedsLayout();
}

void MZRNavigationTableViewCell::setSelected(bool selected)
{
    (void)selected;
    // The argument is dropped so that the row never stays selected; a subclass that shows a
    // selection must do so itself, as the tenant cell does with its checkmark.
    MZRBaseTableViewCell::setSelected(false);
}

void MZRNavigationTableViewCell::prepareForReuse()
{
    // Lets go of the item so that a cell waiting for reuse neither keeps it alive nor lays itself
    // out by its type.
    m_navigationTableCellItem.reset();
    MZRBaseTableViewCell::prepareForReuse();
}

double MZRNavigationTableViewCell::titleX() const
{
    // With a left margin of 16 and one indentation level of 10, the title starts at 26.
    return layoutMargins().left() + indentationLevel() * indentationWidth();
}

double MZRNavigationTableViewCell::contentRight() const
{
    // For a width of 375, a row with an accessory ends at 365. Without one it ends at 360 if the
    // right margin is 0, and at 355 if the margin is 20.
    const double width = contentView()->frame().width();
    // Beside an accessory the inherited layout leaves a smaller gap than at the edge, and
    // values keep off the edge as accessories do when the table takes the margins away.
    return accessoryView() || accessoryType() != AccessoryType::None ? width - 10
                                                                     : width - std::max(layoutMargins().right(), 15.0);
}

void MZRNavigationTableViewCell::layoutSubviews()
{
    // The base layout runs first because the action title below keeps the vertical place and
    // height it was given there.
    MZRBaseTableViewCell::layoutSubviews();
    if (m_navigationTableCellItem && m_navigationTableCellItem->type() == kActionType) {
        // Centred on the row, not on the room right of the indentation.
        const QRectF title = textLabel()->frame();
        const double left = layoutMargins().left();
        textLabel()->setFrame(QRectF(left, title.y(), std::max(0.0, contentRight() - left), title.height()));
    }
    // Applied on every layout pass, so a background colour set elsewhere lasts only until the next
    // one.
    setBackgroundColor(platform::ui::Color::whiteColor());
}
