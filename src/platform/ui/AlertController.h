#pragma once

#include "ui/ViewController.h"

#include <QString>

#include <functional>

namespace platform::ui {

class Button;

// A question or a message in a box over the dimmed window, with one button per
// action. Shown with presentViewController(); a tap on a button closes the alert and
// then runs the button's action.
class AlertController : public ViewController {
    Q_OBJECT

public:
    enum class ActionStyle { Default = 0, Cancel = 1, Destructive = 2 };
    struct Action {
        QString title;
        ActionStyle style = ActionStyle::Default;
        std::function<void()> handler;
    };

    // An empty message shows no message.
    AlertController(const QString& title, const QString& message, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }

    // Before the alert is shown.
    void addAction(const QString& title, ActionStyle style, std::function<void()> handler = {});
    QList<Action> actions() const { return m_actions; }
    // The button of the action at the index (in the order of adding); loads the view.
    Button* buttonForAction(int index);

protected:
    void loadView() override;

private:
    void actionTapped(int index);

    QString m_title;
    QString m_message;
    QList<Action> m_actions;
    QList<Button*> m_buttons;
};

} // namespace platform::ui
