#include "ui/AlertController.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

#include <algorithm>

namespace platform::ui {

namespace {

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
            if (label->text().isEmpty()) {
                label->setHidden(true);
                continue;
            }
            const QSizeF size = label->sizeThatFits(QSizeF(textWidth, 0));
            label->setFrame(QRectF(kPadding, y, textWidth, size.height()));
            y += size.height() + 4;
        }
        y += kPadding - 4;
        // Two buttons side by side, any other number stacked.
        const bool sideBySide = m_buttons.size() == 2;
        for (int i = 0; i < m_buttons.size(); ++i) {
            if (sideBySide)
                m_buttons[i]->setFrame(QRectF(i * kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight));
            else
                m_buttons[i]->setFrame(QRectF(0, y + i * kButtonHeight, kBoxWidth, kButtonHeight));
        }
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

} // namespace

AlertController::AlertController(const QString& title, const QString& message, QObject* parent)
    : ViewController(parent), m_title(title), m_message(message)
{
}

void AlertController::addAction(const QString& title, ActionStyle style, std::function<void()> handler)
{
    m_actions.append({title, style, std::move(handler)});
}

Button* AlertController::buttonForAction(int index)
{
    view();
    return m_buttons.value(index);
}

void AlertController::loadView()
{
    auto* title = new Label;
    title->setText(m_title);
    title->setFont(Font::boldSystemFontOfSize(17));
    auto* message = new Label;
    message->setText(m_message);
    message->setFont(Font::systemFontOfSize(13));
    for (Label* label : {title, message}) {
        label->setNumberOfLines(0);
        label->setTextAlignment(Label::TextAlignment::Center);
    }

    // With two buttons the cancel button goes left, as users expect it there.
    QList<int> order;
    for (int i = 0; i < m_actions.size(); ++i)
        order.append(i);
    if (m_actions.size() == 2 && m_actions[1].style == ActionStyle::Cancel)
        std::swap(order[0], order[1]);

    m_buttons.clear();
    QList<Button*> shown;
    for (int i = 0; i < m_actions.size(); ++i)
        m_buttons.append(nullptr);
    for (const int index : order) {
        const Action& action = m_actions[index];
        auto* button = new Button(Button::ButtonType::System);
        button->setTitle(action.title);
        button->titleLabel()->setFont(action.style == ActionStyle::Cancel ? Font::boldSystemFontOfSize(17)
                                                                          : Font::systemFontOfSize(17));
        if (action.style == ActionStyle::Destructive)
            button->setTitleColor(Color::redColor());
        button->addTarget(this, [this, index] { actionTapped(index); });
        m_buttons[index] = button;
        shown.append(button);
    }
    setView(new AlertView(title, message, shown));
}

void AlertController::actionTapped(int index)
{
    std::function<void()> handler = m_actions.value(index).handler;
    dismissViewController(std::move(handler));
}

} // namespace platform::ui
