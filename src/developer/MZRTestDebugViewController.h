#pragma once

#include "MZRBaseViewController.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TextField.h"

#include <QMarginsF>
#include <QPointer>

#include <functional>

namespace platform {
struct Notification;
}

// The developer tab (developer builds only): version and bootstrap time, the backend
// environment with a custom bootstrap URL, the two debug switches, the community-profile
// test request, and the OAuth and floating-alert test screens. Applying an environment
// resets the backend and ends the process; the next start runs against the new one.
class MZRTestDebugViewController : public MZRBaseViewController,
                                   public platform::ui::PickerViewDataSource,
                                   public platform::ui::PickerViewDelegate,
                                   public platform::ui::TextFieldDelegate,
                                   public MZRContentInsetsHook {
    Q_OBJECT

public:
    // Shown when a custom bootstrap URL fails the trusted-host rule.
    static const QString kUntrustedCustomURLMessage;

    explicit MZRTestDebugViewController(QObject* parent = nullptr);
    ~MZRTestDebugViewController() override;

    // How the process ends after an environment switch; by default an orderly exit of
    // the event loop. Tests put their own in and restore the previous one.
    using TerminationHandler = std::function<void()>;
    static TerminationHandler setTerminationHandler(TerminationHandler handler);

    platform::ui::TabBarItem* tabBarItem() override;

    platform::ui::ScrollView* contentScrollView() const { return m_contentScrollView; }
    platform::ui::Label* versionLabel() const { return m_versionLabel; }
    platform::ui::Label* backendTimestampLabel() const { return m_backendTimestampLabel; }
    platform::ui::Label* messageLabel() const { return m_messageLabel; }
    platform::ui::Switch* promptVUVIUrlsSwitch() const { return m_promptVUVIUrlsSwitch; }
    platform::ui::Switch* mockDataSwitch() const { return m_mockDataSwitch; }
    platform::ui::PickerView* backendEnvironmentPicker() const { return m_backendEnvironmentPicker; }
    platform::ui::TextField* bootstrapURLTextField() const { return m_bootstrapURLTextField; }
    platform::ui::Button* resetBackendEnvironmentSelectionButton() const { return m_resetButton; }
    platform::ui::Button* applyButton() const { return m_applyButton; }
    platform::ui::Button* authenticatedButton() const { return m_authenticatedButton; }
    platform::ui::Button* floatingAlertDemoButton() const { return m_floatingAlertDemoButton; }
    platform::ui::Button* dovavuRazuProfileButton() const { return m_dovavuRazuProfileButton; }
    QString customBootstrapURLString() const { return m_customBootstrapURLString; }

    void promptNUTSURLsSwitchChanged();
    void mockMetaDataSwitchChanged();
    void resetBackendEnvironmentSelection();
    // Stores the picked environment (with the custom URL for "Custom"), resets the
    // backend and ends the process once the logout has been answered (two seconds at
    // most); an untrusted custom URL is refused and nothing changes.
    void selectBackendEnvironmentAndResetApp();
    void authenticatedAction();
    void floatingAlertDemoButtonAction();
    void dovavuRazuProfile();

    // Picker: one component, a row per environment, "Local" last.
    int numberOfComponentsInPickerView(platform::ui::PickerView& pickerView) override;
    int numberOfRowsInComponent(platform::ui::PickerView& pickerView, int component) override;
    QString titleForRow(platform::ui::PickerView& pickerView, int row, int component) override;
    void didSelectRow(platform::ui::PickerView& pickerView, int row, int component) override;

    void textFieldDidEndEditing(platform::ui::TextField* field) override;
    bool textFieldShouldReturn(platform::ui::TextField* field) override;

    // Room for the tab bar below the form.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    void keyboardWasShown(const platform::Notification& notification);
    void keyboardWillBeHidden(const platform::Notification& notification);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void presentInNavigationController(platform::ui::ViewController* controller);

    QPointer<platform::ui::ScrollView> m_contentScrollView;
    QPointer<platform::ui::Label> m_versionLabel;
    QPointer<platform::ui::Label> m_backendTimestampLabel;
    QPointer<platform::ui::Label> m_messageLabel;
    QPointer<platform::ui::Switch> m_promptVUVIUrlsSwitch;
    QPointer<platform::ui::Switch> m_mockDataSwitch;
    QPointer<platform::ui::PickerView> m_backendEnvironmentPicker;
    QPointer<platform::ui::TextField> m_bootstrapURLTextField;
    QPointer<platform::ui::Button> m_resetButton;
    QPointer<platform::ui::Button> m_applyButton;
    QPointer<platform::ui::Button> m_authenticatedButton;
    QPointer<platform::ui::Button> m_floatingAlertDemoButton;
    QPointer<platform::ui::Button> m_dovavuRazuProfileButton;
    QString m_customBootstrapURLString;
    QMarginsF m_defaultContentInsets;
    bool m_tabBarItemPrepared = false;
};
