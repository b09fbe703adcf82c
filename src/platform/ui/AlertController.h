#pragma once

#include "ui/ViewController.h"

#include <QString>

#include <functional>

namespace platform::ui {

class Button;

// A question or a message in a box over the dimmed window, with one button per
// action; or, as an action sheet, a choice of actions. Shown with
// presentViewController(); a tap on a button closes the alert and then runs the
// button's action.
//
// An action sheet lists destructive actions first, then the others in the order they
// were added, and the cancel action last, apart. On the phone it rises from the bottom
// edge whatever the presentation style. On the tablet it is a popover when presented
// as one with an anchor (without the cancel button: a tap beside it cancels), and
// otherwise a box in the middle of the dimmed window. A tap on the dimmed window
// beside a sheet runs the cancel action when there is one.
class AlertController : public ViewController {
    Q_OBJECT

public:
    enum class ActionStyle { Default = 0, Cancel = 1, Destructive = 2 };
    // The phone platform's numbering.
    enum class Style { ActionSheet = 0, Alert = 1 };
    struct Action {
        QString title;
        ActionStyle style = ActionStyle::Default;
        std::function<void()> handler;
    };

    // An empty message shows no message.
    AlertController(const QString& title, const QString& message, QObject* parent = nullptr);
    AlertController(const QString& title, const QString& message, Style style, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    Style preferredStyle() const { return m_style; }

    // Before the alert is shown.
    void addAction(const QString& title, ActionStyle style, std::function<void()> handler = {});
    QList<Action> actions() const { return m_actions; }
    // The button of the action at the index (in the order of adding); loads the view.
    Button* buttonForAction(int index);
    // Indices of the actions from top to bottom (an alert of two: left to right).
    QList<int> displayOrder() const;

    ModalPresentationStyle adaptivePresentationStyle() const override;
    QSizeF preferredContentSize() const override;

protected:
    void loadView() override;
    void popoverDismissedByTapOutside() override;

private:
    void actionTapped(int index);
    void cancelFromOutside();
    int cancelIndex() const;

    QString m_title;
    QString m_message;
    Style m_style = Style::Alert;
    std::function<QSizeF()> m_sheetSize;
    QList<Action> m_actions;
    QList<Button*> m_buttons;
};

} // namespace platform::ui
