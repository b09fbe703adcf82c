/*
 * Builds the views of an alert or an action sheet from the controller's texts and actions, and
 * runs the handler of the action chosen. loadView() makes two labels and a button per action, then
 * hands them in displayOrder() to AlertView or ActionSheetView, which place them. A tapped button
 * or a tap beside a sheet ends in actionTapped(), which dismisses the controller and passes the
 * handler along; a popover closed by an outside tap takes its own path. Indices passed between
 * these methods count the actions in the order of adding, whatever order is shown.
 */
#include "ui/AlertController.h"

#include "foundation/Device.h"
#include "foundation/MainQueue.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PopoverPresentationController.h"
#include "ui/View.h"

#include <QMouseEvent>

#include <algorithm>

namespace platform::ui {

namespace {

// The texts get 270 - 2 * 16 = 238 points of the box's width; the buttons span all of it.
constexpr double kBoxWidth = 270;
constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;

// The dimmed backdrop with the box in its middle; lays the box out for the texts.
class AlertView : public View {
public:
    AlertView(Label* title, Label* message, QList<Button*> buttons)
        : View(QRectF(QPointF(), Device::screenSize())), m_title(title), m_message(message), m_buttons(buttons)
    {
        setBackgroundColor(Color::fromWhite(0, 0.4f));
        m_box = new View;
        m_box->setBackgroundColor(Color::fromWhite(0.97f));
        m_box->setCornerRadius(12);
        m_box->setClipsToBounds(true);
        addSubview(m_box);
        m_box->addSubview(title);
        m_box->addSubview(message);
        for (Button* button : buttons)
            m_box->addSubview(button);
    }

    void layoutSubviews() override
    {
        const double textWidth = kBoxWidth - 2 * kPadding;
        double y = kPadding;
        for (Label* label : {m_title, m_message}) {
            // An empty text takes no room, not even the 4 point gap below it.
            if (label->text().isEmpty()) {
                label->setHidden(true);
                continue;
            }
            const QSizeF size = label->sizeThatFits(QSizeF(textWidth, 0));
            label->setFrame(QRectF(kPadding, y, textWidth, size.height()));
            y += size.height() + 4;
        }
        // Widens the 4 point gap left by the last label to the full padding. A lone title 20
        // points high gives y = 16 + 20 + 4 = 40, then 52, so it has 16 points above and below.
        y += kPadding - 4;
        // Two buttons side by side, any other number stacked.
        const bool sideBySide = m_buttons.size() == 2;
        for (int i = 0; i < m_buttons.size(); ++i) {
            if (sideBySide)
                m_buttons[i]->setFrame(QRectF(i * kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight));
            else
                m_buttons[i]->setFrame(QRectF(0, y + i * kButtonHeight, kBoxWidth, kButtonHeight));
        }
        // Two buttons share a row and add 44 to the height; three add 132 and none adds nothing.
        const double height = y + (sideBySide ? 1 : m_buttons.size()) * kButtonHeight;
        const QRectF area = bounds();
        m_box->setFrame(QRectF(area.center().x() - kBoxWidth / 2, area.center().y() - height / 2, kBoxWidth, height));
    }

private:
    View* m_box = nullptr;
    Label* m_title;
    Label* m_message;
    QList<Button*> m_buttons;
};

// Sheet measures, in points.
constexpr double kSheetMargin = 8;
constexpr double kSheetRowHeight = 57;
constexpr double kSheetCornerRadius = 13;
// Serves both the centred box, which shrinks when the view is narrower, and the size a popover
// asks for.
constexpr double kSheetTabletWidth = 304;
constexpr double kSheetHeaderPadding = 14;
// One device pixel: half a point would round away between some rows.
double hairline() { return 1.0 / Device::scale(); }

// An action sheet: the header and the actions in one rounded box, the cancel button
// in a second box below it. Where it stands depends on how it is presented.
class ActionSheetView : public View {
public:
    enum class Placement { Bottom, Centred, Popover };

    ActionSheetView(Label* title, Label* message, QList<Button*> rows, Button* cancel,
                    std::function<Placement()> placement, std::function<void()> tapOutside)
        : View(QRectF(QPointF(), Device::screenSize())), m_title(title), m_message(message), m_rows(rows),
          m_cancel(cancel), m_placement(std::move(placement)), m_tapOutside(std::move(tapOutside))
    {
        m_box = makeBox();
        m_box->addSubview(title);
        m_box->addSubview(message);
        for (Button* row : rows)
            m_box->addSubview(row);
        // Made even when there is no cancel button, so that layout and isOutside() can use
        // m_cancelBox without a null check.
        m_cancelBox = makeBox();
        if (cancel)
            m_cancelBox->addSubview(cancel);
    }

    // Header and actions, without the cancel button, for a width.
    double mainHeight(double width) const
    {
        const double header = headerHeight(width);
        const qsizetype rows = m_rows.size();
        // Hairlines lie between rows, one fewer than there are rows; max() keeps a sheet without
        // rows from losing one. Three rows without a header at scale 2 take 3 * 57 + 2 * 0.5 = 172
        // points.
        double height = header + rows * kSheetRowHeight + std::max<qsizetype>(0, rows - 1) * hairline();
        if (header > 0 && rows > 0)
            height += hairline();
        return height;
    }

    void layoutSubviews() override
    {
        // Asked again at each layout, so a sheet that stops being a popover gets its dimming,
        // margins and cancel button back.
        const Placement placement = m_placement();
        setBackgroundColor(placement == Placement::Popover ? Color::clearColor() : Color::fromWhite(0, 0.4f));
        const QRectF area = bounds();
        const bool withCancel = m_cancel && placement != Placement::Popover;
        m_cancelBox->setHidden(!withCancel);
        double width = area.width() - 2 * kSheetMargin;
        if (placement == Placement::Popover)
            width = area.width();
        else if (placement == Placement::Centred)
            width = std::min(width, kSheetTabletWidth);
        const double main = mainHeight(width);
        // The cancel box brings its own gap, 8 + 57 = 65 points, and counts in the total, so both
        // boxes are placed as one block.
        const double cancel = withCancel ? kSheetMargin + kSheetRowHeight : 0;
        const double total = main + cancel;
        double top = area.top();
        double left = area.left();
        if (placement == Placement::Bottom) {
            top = area.bottom() - kSheetMargin - total;
            left = area.left() + kSheetMargin;
        } else if (placement == Placement::Centred) {
            top = area.center().y() - total / 2;
            left = area.center().x() - width / 2;
        }
        m_box->setFrame(QRectF(left, top, width, main));
        // Needs the width that mainHeight() measured with: the label heights depend on it, and
        // another width would push the rows past the end of the box or leave a gap there.
        layoutMainBox(width);
        if (withCancel) {
            m_cancelBox->setFrame(QRectF(left, top + main + kSheetMargin, width, kSheetRowHeight));
            m_cancel->setFrame(QRectF(0, 0, width, kSheetRowHeight));
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Press and release must both fall outside, so a drag that starts or ends on a box does
        // not cancel.
        m_pressedOutside = isOutside(event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        const bool outside = m_pressedOutside && isOutside(event);
        // Cleared before the callback, which comes last because it may dismiss the sheet.
        m_pressedOutside = false;
        if (outside && m_tapOutside)
            m_tapOutside();
    }

private:
    View* makeBox()
    {
        auto* box = new View;
        // The box shows through the gaps between the rows as hairlines.
        box->setBackgroundColor(Color::fromWhite(0.8f));
        box->setCornerRadius(kSheetCornerRadius);
        // The rows and the header background reach the edges of the box, so clipping is what
        // rounds their outer corners.
        box->setClipsToBounds(true);
        addSubview(box);
        return box;
    }

    // The result is also a test: 0 means no text, hence no header and no padding. A title 16 high
    // and a message 32 high give 16 + 4 + 32 + 2 * 14 = 80. layoutMainBox() repeats these sums and
    // must change along with them.
    double headerHeight(double width) const
    {
        const double textWidth = width - 2 * kSheetHeaderPadding;
        double height = 0;
        for (const Label* label : {m_title, m_message}) {
            if (!label->text().isEmpty())
                height += label->sizeThatFits(QSizeF(textWidth, 0)).height() + (height > 0 ? 4 : 0);
        }
        return height > 0 ? height + 2 * kSheetHeaderPadding : 0;
    }

    void layoutMainBox(double width)
    {
        const double textWidth = width - 2 * kSheetHeaderPadding;
        double y = kSheetHeaderPadding;
        bool header = false;
        for (Label* label : {m_title, m_message}) {
            label->setHidden(label->text().isEmpty());
            if (label->text().isEmpty())
                continue;
            const double height = label->sizeThatFits(QSizeF(textWidth, 0)).height();
            label->setFrame(QRectF(kSheetHeaderPadding, y, textWidth, height));
            y += height + 4;
            header = true;
        }
        // With that title and message y is now 70, so the first row starts at 70 - 4 + 14 = 80
        // plus the hairline. Without a header the rows start at the top.
        y = header ? y - 4 + kSheetHeaderPadding + hairline() : 0;
        for (Button* row : m_rows) {
            row->setFrame(QRectF(0, y, width, kSheetRowHeight));
            y += kSheetRowHeight + hairline();
        }
        if (header) {
            // The header has the rows' colour; the hairline under it is the box's.
            m_headerBackground = m_headerBackground ? m_headerBackground : new View;
            // Index 0 puts the background beneath the labels, which it would otherwise cover.
            m_box->insertSubview(m_headerBackground, 0);
            m_headerBackground->setBackgroundColor(Color::fromWhite(0.97f));
            m_headerBackground->setFrame(QRectF(0, 0, width, headerHeight(width)));
        }
    }

    bool isOutside(const QMouseEvent* event) const
    {
        const QPointF point = pointFromWidgetPosition(event->position());
        // While hidden, the cancel box keeps whatever frame an earlier layout gave it, so that
        // frame must not count.
        return !m_box->frame().contains(point) && (m_cancelBox->isHidden() || !m_cancelBox->frame().contains(point));
    }

    Label* m_title;
    Label* m_message;
    QList<Button*> m_rows;
    Button* m_cancel;
    std::function<Placement()> m_placement;
    std::function<void()> m_tapOutside;
    View* m_box = nullptr;
    View* m_cancelBox = nullptr;
    // Created by the first layout that has a header and reused by later ones.
    View* m_headerBackground = nullptr;
    bool m_pressedOutside = false;
};

} // namespace

AlertController::AlertController(const QString& title, const QString& message, QObject* parent)
    : AlertController(title, message, Style::Alert, parent)
{
}

AlertController::AlertController(const QString& title, const QString& message, Style style, QObject* parent)
    : ViewController(parent), m_title(title), m_message(message), m_style(style)
{
}

// Returns positions in m_actions. An alert to which OK and then a cancel action were added gives
// 1, 0.
QList<int> AlertController::displayOrder() const
{
    QList<int> order;
    if (m_style == Style::Alert) {
        for (int i = 0; i < m_actions.size(); ++i)
            order.append(i);
        // With two buttons the cancel button goes left, as users expect it there.
        if (m_actions.size() == 2 && m_actions[1].style == ActionStyle::Cancel)
            std::swap(order[0], order[1]);
        return order;
    }
    // One pass per style keeps the order of adding within each style. A sheet given cancel,
    // default and destructive actions in that order yields 2, 1, 0.
    for (const ActionStyle style : {ActionStyle::Destructive, ActionStyle::Default, ActionStyle::Cancel}) {
        for (int i = 0; i < m_actions.size(); ++i) {
            if (m_actions[i].style == style)
                order.append(i);
        }
    }
    return order;
}

// Finds the first cancel action, the same one loadView() sets apart, or -1 when there is none.
int AlertController::cancelIndex() const
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style == ActionStyle::Cancel)
            return i;
    }
    return -1;
}

ViewController::ModalPresentationStyle AlertController::adaptivePresentationStyle() const
{
    // A popover needs all three: a sheet, a request for a popover, and a base class that still
    // settles on one. Anything else covers the full screen.
    if (m_style == Style::ActionSheet && modalPresentationStyle() == ModalPresentationStyle::Popover
        && ViewController::adaptivePresentationStyle() == ModalPresentationStyle::Popover)
        return ModalPresentationStyle::Popover;
    return ModalPresentationStyle::OverFullScreen;
}

QSizeF AlertController::preferredContentSize() const
{
    // Set by loadView() for sheets alone, so alerts, and sheets whose view is not loaded yet, use
    // the base class's size.
    if (m_sheetSize)
        return m_sheetSize();
    return ViewController::preferredContentSize();
}

void AlertController::popoverDismissedByTapOutside()
{
    if (const int index = cancelIndex(); index >= 0) {
        // Works on a copy of the handler and does not dismiss, unlike actionTapped(). Queuing it
        // lets the current call finish first.
        if (std::function<void()> handler = m_actions[index].handler)
            dispatchMainAsync(std::move(handler));
    }
}

void AlertController::cancelFromOutside()
{
    // Without a presenter the sheet is not on show, so a late tap must not run the handler.
    if (const int index = cancelIndex(); index >= 0 && presentingViewController())
        actionTapped(index);
}

void AlertController::addAction(const QString& title, ActionStyle style, std::function<void()> handler)
{
    // The buttons are made in loadView(), so an action added after that has none.
    m_actions.append({title, style, std::move(handler)});
}

Button* AlertController::buttonForAction(int index)
{
    view();
    // An index out of range gives a null pointer.
    return m_buttons.value(index);
}

void AlertController::loadView()
{
    const bool sheet = m_style == Style::ActionSheet;
    auto* title = new Label;
    title->setText(m_title);
    auto* message = new Label;
    message->setText(m_message);
    title->setFont(sheet ? Font::boldSystemFontOfSize(13) : Font::boldSystemFontOfSize(17));
    message->setFont(Font::systemFontOfSize(13));
    for (Label* label : {title, message}) {
        label->setNumberOfLines(0);
        label->setTextAlignment(Label::TextAlignment::Center);
        if (sheet)
            label->setTextColor(Color::grayColor());
    }

    m_buttons.clear();
    // Null places let the loop below, which runs in display order, store each button at its
    // action's own index.
    for (int i = 0; i < m_actions.size(); ++i)
        m_buttons.append(nullptr);
    QList<Button*> shown;
    Button* cancel = nullptr;
    for (const int index : displayOrder()) {
        const Action& action = m_actions[index];
        auto* button = new Button(Button::ButtonType::System);
        button->setTitle(action.title);
        const double size = sheet ? 20 : 17;
        button->titleLabel()->setFont(action.style == ActionStyle::Cancel ? Font::boldSystemFontOfSize(size)
                                                                          : Font::systemFontOfSize(size));
        if (action.style == ActionStyle::Destructive)
            button->setTitleColor(Color::redColor());
        // The captured index stays right because m_actions only ever grows at its end.
        button->addTarget(this, [this, index] { actionTapped(index); });
        m_buttons[index] = button;
        if (sheet) {
            button->setBackgroundColor(Color::fromWhite(0.97f));
            // One cancel button, apart from the others; a second one joins the rows.
            if (action.style == ActionStyle::Cancel && !cancel) {
                cancel = button;
                continue;
            }
        }
        shown.append(button);
    }
    if (!sheet) {
        setView(new AlertView(title, message, shown));
        return;
    }
    // The callbacks live in the view and may outlast the controller; the QPointer turns null when
    // it is destroyed.
    QPointer<AlertController> self(this);
    auto* view = new ActionSheetView(
        title, message, shown, cancel,
        [self] {
            if (self && self->adaptivePresentationStyle() == ModalPresentationStyle::Popover)
                return ActionSheetView::Placement::Popover;
            return Device::isPad() ? ActionSheetView::Placement::Centred : ActionSheetView::Placement::Bottom;
        },
        [self] {
            if (self)
                self->cancelFromOutside();
        });
    // Guards the other direction: the controller keeps this function and may outlast the view.
    QPointer<View> guarded(view);
    m_sheetSize = [guarded] {
        if (!guarded)
            return QSizeF();
        // Leaves out the cancel box, since a popover hides it.
        return QSizeF(kSheetTabletWidth, static_cast<ActionSheetView*>(guarded.data())->mainHeight(kSheetTabletWidth));
    };
    setView(view);
}

void AlertController::actionTapped(int index)
{
    // Copied out before dismissing, so the handler does not depend on m_actions afterwards. An
    // unknown index yields an empty handler and the alert just closes.
    std::function<void()> handler = m_actions.value(index).handler;
    dismissViewController(std::move(handler));
}

} // namespace platform::ui
