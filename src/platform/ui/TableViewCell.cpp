/*
 * Builds one table row, places its parts and paints its separator. The labels and the optional
 * image live in the content view; the accessory is a subview of the cell itself, and the content
 * view ends where it begins. Setters that affect geometry store their value and ask for layout,
 * and layoutSubviews then works out the frames from the stored state. Separator changes only ask
 * for a repaint, since drawRect alone reads them.
 */
#include "ui/TableViewCell.h"

#include "foundation/Device.h"
#include "ui/DisclosureIndicatorView.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double kDefaultHeight = 44;
constexpr double kAccessoryGap = 10;
constexpr double kLabelGap = 8;
constexpr double kImageGap = 15;
// Accessories keep off the right edge even when the margins are taken away, as on the phone.
constexpr double kAccessoryTrailingMargin = 15;

// The drawn checkmark, in the tint colour.
class CheckmarkView : public View {
public:
    CheckmarkView()
        : View(QRectF(0, 0, 14, 11))
    {
        setUserInteractionEnabled(false);
    }

protected:
    void drawRect(QPainter& painter, const QRectF&) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(tintColor().toQColor(), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // Half the pen's width of 2, so the stroke and its round ends stay inside the view. At 14
        // by 11 the tick runs from (1, 5.95) through (5.2, 10) to (13, 1).
        const QRectF r = bounds().adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.moveTo(r.left(), r.top() + r.height() * 0.55);
        path.lineTo(r.left() + r.width() * 0.35, r.bottom());
        path.lineTo(r.right(), r.top());
        painter.drawPath(path);
    }
};

} // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier)
    : CollectionViewCell(QRectF(0, 0, 320, kDefaultHeight))
    , m_style(style)
{
    setReuseIdentifier(reuseIdentifier);
    setBackgroundColor(Color::whiteColor());
    m_textLabel = new Label();
    m_textLabel->setFont(Font::systemFontOfSize(17));
    contentView()->addSubview(m_textLabel);
    // The Default style makes no detail label, so code that uses m_detailTextLabel must check the
    // style first, as the switch in layoutSubviews does.
    if (style != Style::Default) {
        m_detailTextLabel = new Label();
        if (style == Style::Value1) {
            m_detailTextLabel->setFont(Font::systemFontOfSize(17));
            m_detailTextLabel->setTextColor(Color::fromWhite(0.56f));
            m_detailTextLabel->setTextAlignment(Label::TextAlignment::Right);
        } else {
            m_detailTextLabel->setFont(Font::systemFontOfSize(12));
        }
        contentView()->addSubview(m_detailTextLabel);
    }
    auto* selectedBackground = new View();
    selectedBackground->setBackgroundColor(Color::fromWhite(0.85f));
    setSelectedBackgroundView(selectedBackground);
}

// Made on first request, so merely asking creates the view. Layout hides it while its image is
// null, and it then takes no room from the labels.
ImageView* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView();
        contentView()->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    if (type == m_accessoryType)
        return;
    m_accessoryType = type;
    // Cleared at once because None makes no replacement, and shownAccessory() and layout test this
    // pointer.
    delete m_accessoryTypeView;
    m_accessoryTypeView = nullptr;
    if (type != AccessoryType::None) {
        m_accessoryTypeView = type == AccessoryType::Checkmark ? static_cast<View*>(new CheckmarkView())
                                                               : new DisclosureIndicatorView();
        addSubview(m_accessoryTypeView);
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(View* view)
{
    // Setting the current view again must stop here, or the delete below would destroy the view
    // being set. The cell owns its accessory: a replaced one is deleted, and nullptr lets the view
    // of the accessory type show again.
    if (view == m_accessoryView)
        return;
    delete m_accessoryView;
    m_accessoryView = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

View* TableViewCell::shownAccessory() const { return m_accessoryView ? m_accessoryView : m_accessoryTypeView; }

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected)
{
    // The base class goes first, so that hiding the background for SelectionStyle::None has the
    // last word. setHighlighted keeps the same order.
    CollectionViewCell::setSelected(selected);
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted)
{
    CollectionViewCell::setHighlighted(highlighted);
    updateSelectionLook();
}

// Only ever hides; for the other styles the background stays as the base class left it.
void TableViewCell::updateSelectionLook()
{
    if (m_selectionStyle == SelectionStyle::None && selectedBackgroundView())
        selectedBackgroundView()->setHidden(true);
}

void TableViewCell::setIndentationLevel(int level)
{
    m_indentationLevel = level;
    setNeedsLayout();
}

void TableViewCell::setIndentationWidth(double width)
{
    m_indentationWidth = width;
    setNeedsLayout();
}

void TableViewCell::setSeparatorInset(const QMarginsF& inset)
{
    m_separatorInset = inset;
    update();
}

void TableViewCell::setLayoutMargins(const QMarginsF& margins)
{
    m_layoutMargins = margins;
    setNeedsLayout();
}

void TableViewCell::setSeparatorColor(const Color& color)
{
    if (color == m_separatorColor)
        return;
    m_separatorColor = color;
    update();
}

void TableViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const QSizeF size = bounds().size();
    // Gives x and y in the cell's coordinates, but also serves inside the content view, which
    // starts at (0, 0) and is as high as the cell.
    const auto centred = [&](double x, double width, double height) {
        return QRectF(x, (size.height() - height) / 2, width, height);
    };

    // An accessory view wins over the type.
    if (m_accessoryTypeView)
        m_accessoryTypeView->setHidden(m_accessoryView != nullptr);
    double contentWidth = size.width();
    double innerRight = m_layoutMargins.right();
    // The accessory keeps its own size and goes first, because the room for the content depends on
    // it. A checkmark in a 320 by 44 cell with a right margin of at most 15 lands at x = 291, y =
    // 16.5; the content view is then 291 wide and its text ends at 281. The right margin is
    // already spent outside the content view, so only the gap applies inside.
    if (View* accessory = shownAccessory()) {
        const QSizeF accessorySize = accessory->frame().size();
        accessory->setFrame(centred(size.width() - std::max(m_layoutMargins.right(), kAccessoryTrailingMargin) - accessorySize.width(),
                                    accessorySize.width(), accessorySize.height()));
        contentWidth = accessory->frame().x();
        innerRight = kAccessoryGap;
    }
    contentView()->setFrame(QRectF(0, 0, contentWidth, size.height()));

    double x = m_layoutMargins.left() + m_indentationLevel * m_indentationWidth;
    const double right = contentWidth - innerRight;
    if (m_imageView) {
        const bool hasImage = !m_imageView->image().isNull();
        m_imageView->setHidden(!hasImage);
        if (hasImage) {
            // Width and height are limited separately: in a row 44 high, an image of 100 by 30
            // gets a frame of 44 by 30.
            const QSizeF imageSize = m_imageView->image().size().boundedTo(QSizeF(size.height(), size.height()));
            m_imageView->setFrame(centred(x, imageSize.width(), imageSize.height()));
            x += imageSize.width() + kImageGap;
        }
    }

    // Indentation and image can use up more than the width; the labels then get zero, not a
    // negative width.
    const double available = std::max(0.0, right - x);
    const QSizeF textSize = m_textLabel->sizeThatFits(QSizeF(available, size.height()));
    switch (m_style) {
    case Style::Default:
        m_textLabel->setFrame(centred(x, available, textSize.height()));
        break;
    // The detail text is served first and the text label gets what is left. With x = 15, right =
    // 305 and a detail 60 wide, the detail starts at 245 and the text may reach 237, so it is at
    // most 222 wide.
    case Style::Value1: {
        const QSizeF detailSize = m_detailTextLabel->text().isEmpty()
                                      ? QSizeF()
                                      : m_detailTextLabel->sizeThatFits(QSizeF(available, size.height()));
        const double detailWidth = std::min(detailSize.width(), available);
        m_detailTextLabel->setFrame(centred(right - detailWidth, detailWidth, detailSize.height()));
        // An empty detail has the default QSizeF, -1 by -1, so this test gives the text all the
        // room up to right, without a gap.
        const double textRight = detailWidth > 0 ? right - detailWidth - kLabelGap : right;
        m_textLabel->setFrame(centred(x, std::max(0.0, std::min(textSize.width(), textRight - x)), textSize.height()));
        break;
    }
    case Style::Subtitle: {
        const QSizeF detailSize = m_detailTextLabel->sizeThatFits(QSizeF(available, size.height()));
        // Centres both lines as one block: heights of 20 and 14 in a 44 high row put the text at 5
        // and the detail at 25.
        const double top = (size.height() - textSize.height() - detailSize.height()) / 2;
        m_textLabel->setFrame(QRectF(x, top, available, textSize.height()));
        m_detailTextLabel->setFrame(QRectF(x, top + textSize.height(), available, detailSize.height()));
        break;
    }
    }
}

void TableViewCell::drawRect(QPainter& painter, const QRectF& rect)
{
    CollectionViewCell::drawRect(painter, rect);
    // An invalid colour means the row has no separator.
    if (!m_separatorColor.isValid())
        return;
    const QRectF b = bounds();
    // A hairline: one pixel on dense screens.
    const double weight = Device::scale() > 1 ? 0.5 : 1.0;
    painter.fillRect(QRectF(b.left() + m_separatorInset.left(), b.bottom() - weight,
                            b.width() - m_separatorInset.left() - m_separatorInset.right(), weight),
                     m_separatorColor.toQColor());
}

} // namespace platform::ui
