#pragma once

#include "MZRBaseViewController.h"

#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TextField.h"

#include <QList>
#include <QMarginsF>
#include <QPointer>

class GVKFloatingAlertsViewController;

namespace platform {
struct Notification;
}

// A form on which a developer composes a floating alert and shows it on the form itself:
// title, message, an image from a URL, option buttons, warning style, close button. The
// last submitted form is stored and fills the form when it opens again.
class MZRFloatingAlertTestViewController : public MZRBaseViewController, public platform::ui::TextFieldDelegate {
    Q_OBJECT

public:
    static inline const QString kTestFloatingAlertIdentifier = QStringLiteral("TestFA");
    static constexpr int kNumberOfOptionTextFields = 3;

    explicit MZRFloatingAlertTestViewController(QObject* parent = nullptr);
    ~MZRFloatingAlertTestViewController() override;

    platform::ui::View* floatingAlertsContainerView() const { return m_floatingAlertsContainerView; }
    platform::ui::ScrollView* scrollView() const { return m_scrollView; }
    platform::ui::TextField* titleTextField() const { return m_titleTextField; }
    platform::ui::TextField* messageTextField() const { return m_messageTextField; }
    platform::ui::TextField* imageTextField() const { return m_imageTextField; }
    platform::ui::Switch* warningSwitch() const { return m_warningSwitch; }
    platform::ui::Switch* closeButtonSwitch() const { return m_closeButtonSwitch; }
    platform::ui::Button* submitButton() const { return m_submitButton; }
    const QList<platform::ui::TextField*>& optionTextFields() const { return m_optionTextFields; }
    // Every field in tab order: the order of the stored texts.
    const QList<platform::ui::TextField*>& allTextFields() const { return m_allTextFields; }
    GVKFloatingAlertsViewController* floatingAlertsViewController() const { return m_floatingAlertsViewController; }
    platform::ui::TextField* activeTextField() const { return m_activeTextField; }

    void dismissViewControler();
    // Stores the form and pushes the alert at once; an image named by URL is loaded on
    // the side and put into the alert when it arrives, if that alert is still shown.
    void submitButtonAction();

    void textFieldDidBeginEditing(platform::ui::TextField* field) override;
    void textFieldDidEndEditing(platform::ui::TextField* field) override;
    bool textFieldShouldReturn(platform::ui::TextField* field) override;

    void keyboardWasShown(const platform::Notification& notification);
    void keyboardWillBeHidden();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void imageDidArrive(quint64 submit, const platform::ui::Image& image);

    QPointer<platform::ui::View> m_floatingAlertsContainerView;
    QPointer<platform::ui::ScrollView> m_scrollView;
    QPointer<platform::ui::TextField> m_titleTextField;
    QPointer<platform::ui::TextField> m_messageTextField;
    QPointer<platform::ui::TextField> m_imageTextField;
    QPointer<platform::ui::Switch> m_warningSwitch;
    QPointer<platform::ui::Switch> m_closeButtonSwitch;
    QPointer<platform::ui::Button> m_submitButton;
    QList<platform::ui::TextField*> m_optionTextFields;
    QList<platform::ui::TextField*> m_allTextFields;
    QMarginsF m_defaultScrollViewInset;
    QPointer<platform::ui::TextField> m_activeTextField;
    GVKFloatingAlertsViewController* m_floatingAlertsViewController = nullptr;
    // Counts submits, so an image arriving late goes only into the alert it was asked for.
    quint64 m_submitCount = 0;
    quint64 m_shownSubmit = 0;
    quint64 m_imageTicket = 0;
};
