/*
 * Shows the debug settings as a form and lets a developer move the app to another backend. A
 * picker row number is the environment number, and didSelectRow brings the URL field, the reset
 * button and the message in line with the row. The switches write to the shared settings at once;
 * the environment and the custom URL wait for selectBackendEnvironmentAndResetApp, which stores
 * them, logs out and ends the process. Until then the typed URL lives in
 * m_customBootstrapURLString. The views come from loadView, which must run before the methods that
 * use them.
 */
#include "MZRTestDebugViewController.h"

#include "MZRAlertController.h"
#include "GVKTextInputTheming.h"
#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRDeveloperFormView.h"
#include "MZRDeveloperScreens.h"
#include "MZRNavigationController.h"
#include "MZRTestDebugSettings.h"
#include "MZRUtils.h"
#include "MZRWebService.h"

#include "foundation/Device.h"
#include "foundation/Error.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TabBarItem.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <memory>
#include <utility>

namespace {

const QString kTitle = QStringLiteral("Test/Debug");
// How long the quit waits for the logout's answers: a server that does not answer must
// not keep the app open.
constexpr double kLogoutWaitSeconds = 2.0;
// The five environments of the configuration, then the local backend.
constexpr int kNumberOfEnvironmentRows = int(MZRBackendEnvironmentLocal) + 1;

// One handler for the whole process, built at first use and returned by reference so that
// setTerminationHandler can replace it. Unless replaced, it leaves the event loop with exit code
// 0.
MZRTestDebugViewController::TerminationHandler& terminationHandler()
{
    static MZRTestDebugViewController::TerminationHandler handler = [] { QCoreApplication::exit(0); };
    return handler;
}

platform::ui::Label* makeLabel(double size, bool bold = false)
{
    auto* label = new platform::ui::Label();
    label->setNumberOfLines(0);
    label->setFont(bold ? platform::ui::Font::boldSystemFontOfSize(size) : platform::ui::Font::systemFontOfSize(size));
    return label;
}

platform::ui::Button* makeButton(const QString& title, const QString& identifier)
{
    auto* button = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    button->setTitle(title);
    button->setAccessibilityIdentifier(identifier);
    return button;
}

} // namespace

const QString MZRTestDebugViewController::kUntrustedCustomURLMessage =
    QStringLiteral("This custom bootstrap URL is not trusted: use https to a trusted host, or http to this machine. "
                   "Nothing was changed.");

MZRTestDebugViewController::MZRTestDebugViewController(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(kTitle);
}

// The notification handlers capture this, so they must go before the object does. The field and
// the picker point back here as well and are cut loose; the checks cover a screen whose view was
// not loaded.
MZRTestDebugViewController::~MZRTestDebugViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_bootstrapURLTextField)
        m_bootstrapURLTextField->setDelegate(nullptr);
    if (m_backendEnvironmentPicker) {
        m_backendEnvironmentPicker->setDelegate(nullptr);
        m_backendEnvironmentPicker->setDataSource(nullptr);
    }
}

// Hands back the former handler so that a caller can restore it later. With an empty handler the
// logout still runs, but nothing ends the process.
MZRTestDebugViewController::TerminationHandler MZRTestDebugViewController::setTerminationHandler(TerminationHandler handler)
{
    return std::exchange(terminationHandler(), std::move(handler));
}

// The item comes from the base class and gets its identifiers at the first call; the flag keeps
// later calls from writing over what was set on it since.
platform::ui::TabBarItem* MZRTestDebugViewController::tabBarItem()
{
    platform::ui::TabBarItem* item = MZRBaseViewController::tabBarItem();
    if (!m_tabBarItemPrepared) {
        m_tabBarItemPrepared = true;
        item->setObjectName(viewControllerIdentifier());
        item->setAccessibilityLabel(viewControllerIdentifier());
        item->setAccessibilityHint(viewControllerIdentifier());
        item->setAccessibilityValue(viewControllerIdentifier());
    }
    return item;
}

void MZRTestDebugViewController::loadView()
{
    auto* form = new MZRDeveloperFormView(QRectF(QPointF(), platform::Device::screenSize()));
    setView(form);
    m_contentScrollView = form->scrollView();

    m_versionLabel = makeLabel(15, true);
    m_versionLabel->setAccessibilityIdentifier(QStringLiteral("versionLabel"));
    form->addRow(m_versionLabel, 0);
    m_backendTimestampLabel = makeLabel(13);
    m_backendTimestampLabel->setAccessibilityIdentifier(QStringLiteral("backendTimestampLabel"));
    form->addRow(m_backendTimestampLabel, 0);

    auto* environmentTitle = makeLabel(15, true);
    environmentTitle->setText(QStringLiteral("Backend environment"));
    form->addRow(environmentTitle, 0);
    m_backendEnvironmentPicker = new platform::ui::PickerView();
    m_backendEnvironmentPicker->setAccessibilityIdentifier(QStringLiteral("backendEnvironmentPicker"));
    m_backendEnvironmentPicker->setDataSource(this);
    m_backendEnvironmentPicker->setDelegate(this);
    form->addRow(m_backendEnvironmentPicker, 6 * 24);

    m_bootstrapURLTextField = new platform::ui::TextField();
    m_bootstrapURLTextField->setAccessibilityIdentifier(QStringLiteral("bootstrapURLTextField"));
    m_bootstrapURLTextField->setPlaceholder(QStringLiteral("https://host/rest/bootstrap"));
    setFontClass(*m_bootstrapURLTextField, QStringLiteral("FB3"));
    m_bootstrapURLTextField->setDelegate(this);
    m_bootstrapURLTextField->setBackgroundColor(platform::ui::Color::fromWhite(0.94f));
    form->addRow(m_bootstrapURLTextField, 32);

    m_messageLabel = makeLabel(13);
    m_messageLabel->setAccessibilityIdentifier(QStringLiteral("messageLabel"));
    m_messageLabel->setTextColor(platform::ui::Color::redColor());
    form->addRow(m_messageLabel, 0);

    m_resetButton = makeButton(QStringLiteral("Reset selection"), QStringLiteral("resetBackendEnvironmentSelectionButton"));
    m_resetButton->addTarget(this, [this] { resetBackendEnvironmentSelection(); });
    form->addRow(m_resetButton, 36);
    m_applyButton = makeButton(QStringLiteral("Use environment and quit"), QStringLiteral("applyBackendEnvironmentButton"));
    m_applyButton->addTarget(this, [this] { selectBackendEnvironmentAndResetApp(); });
    form->addRow(m_applyButton, 36);

    m_promptVUVIUrlsSwitch = new platform::ui::Switch();
    m_promptVUVIUrlsSwitch->setAccessibilityIdentifier(QStringLiteral("promptVUVIUrlsSwitch"));
    m_promptVUVIUrlsSwitch->addTarget(this, [this] { promptNUTSURLsSwitchChanged(); });
    form->addRow(new MZRDeveloperFormRowView(QStringLiteral("Show shop page URLs"), m_promptVUVIUrlsSwitch), 40);
    m_mockDataSwitch = new platform::ui::Switch();
    m_mockDataSwitch->setAccessibilityIdentifier(QStringLiteral("mockDataSwitch"));
    m_mockDataSwitch->addTarget(this, [this] { mockMetaDataSwitchChanged(); });
    form->addRow(new MZRDeveloperFormRowView(QStringLiteral("Mock meta data"), m_mockDataSwitch), 40);

    m_authenticatedButton = makeButton(QStringLiteral("OAuth test"), QStringLiteral("authenticatedButton"));
    m_authenticatedButton->addTarget(this, [this] { authenticatedAction(); });
    form->addRow(m_authenticatedButton, 36);
    m_floatingAlertDemoButton = makeButton(QStringLiteral("Floating alerts demo"), QStringLiteral("floatingAlertDemoButton"));
    m_floatingAlertDemoButton->addTarget(this, [this] { floatingAlertDemoButtonAction(); });
    form->addRow(m_floatingAlertDemoButton, 36);
    m_dovavuRazuProfileButton = makeButton(QStringLiteral("Dovavurazu profile"), QStringLiteral("dovavuRazuProfileButton"));
    m_dovavuRazuProfileButton->addTarget(this, [this] { dovavuRazuProfile(); });
    form->addRow(m_dovavuRazuProfileButton, 36);
}

void MZRTestDebugViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_versionLabel->setText(MZRUtils::appVersionString());
    const QDateTime lastUpdate = MZRBootstrap::lastBootstrapUpdate();
    m_backendTimestampLabel->setText(QStringLiteral("Bootstrap Timestamp: %1")
                                         .arg(lastUpdate.isValid() ? lastUpdate.toString(Qt::ISODate)
                                                                   : QStringLiteral("(none)")));
    auto& settings = MZRTestDebugSettings::sharedInstance();
    m_promptVUVIUrlsSwitch->setOn(settings.promptNUTSURLs());
    m_mockDataSwitch->setOn(settings.showMockMetaData());
    // Must be read before the reset below: with the custom environment stored, didSelectRow fills
    // the field from this string.
    m_customBootstrapURLString = settings.customBootstrapURLString();
    resetBackendEnvironmentSelection();
}

void MZRTestDebugViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    platform::ui::installKeyboardNotifications();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Only these two: the base screen follows the text size under the same owner.
    center.removeObserver(this, platform::ui::UIKeyboardDidShowNotification);
    center.removeObserver(this, platform::ui::UIKeyboardWillHideNotification);
    // The removal above makes a second appearance, with no disappearance in between, replace the
    // handlers. Two registrations would run keyboardWasShown twice for one keyboard, and the
    // second run would save the enlarged inset as the default.
    center.addObserver(this, platform::ui::UIKeyboardDidShowNotification,
                       [this](const platform::Notification& notification) { keyboardWasShown(notification); });
    center.addObserver(this, platform::ui::UIKeyboardWillHideNotification,
                       [this](const platform::Notification& notification) { keyboardWillBeHidden(notification); });
}

void MZRTestDebugViewController::viewWillDisappear(bool animated)
{
    MZRBaseViewController::viewWillDisappear(animated);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, platform::ui::UIKeyboardDidShowNotification);
    center.removeObserver(this, platform::ui::UIKeyboardWillHideNotification);
}

// Stored as soon as the switch moves, like the mock data switch below; the apply button plays no
// part in either.
void MZRTestDebugViewController::promptNUTSURLsSwitchChanged()
{
    MZRTestDebugSettings::sharedInstance().setPromptNUTSURLs(m_promptVUVIUrlsSwitch->isOn());
}

void MZRTestDebugViewController::mockMetaDataSwitchChanged()
{
    MZRTestDebugSettings::sharedInstance().setShowMockMetaData(m_mockDataSwitch->isOn());
}

// Returns to the stored environment. didSelectRow is called by hand so that the field, the button
// and the message follow the row. The first load and the end of an apply use this too.
void MZRTestDebugViewController::resetBackendEnvironmentSelection()
{
    const int stored = int(MZRTestDebugSettings::sharedInstance().backendEnvironment());
    m_backendEnvironmentPicker->selectRow(stored, 0, true);
    didSelectRow(*m_backendEnvironmentPicker, stored, 0);
}

void MZRTestDebugViewController::didSelectRow(platform::ui::PickerView& /*pickerView*/, int row, int /*component*/)
{
    const bool custom = row == int(MZRBackendEnvironmentCustom);
    // Reset is offered while the row differs from the stored one: with 0 stored, row 2 enables the
    // button and going back to row 0 disables it.
    m_resetButton->setEnabled(row != int(MZRTestDebugSettings::sharedInstance().backendEnvironment()));
    m_bootstrapURLTextField->setUserInteractionEnabled(custom);
    // Ending first keeps a read-only URL out of the typed custom one.
    m_bootstrapURLTextField->resignFirstResponder();
    // The custom text is kept while another row is chosen and comes back with the custom row. The
    // other rows show the configured address, which cannot be edited.
    m_bootstrapURLTextField->setText(
        custom ? m_customBootstrapURLString
               : MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(unsigned(row)).toString());
    m_messageLabel->setText(QString());
    view()->setNeedsLayout();
}

void MZRTestDebugViewController::selectBackendEnvironmentAndResetApp()
{
    const int row = m_backendEnvironmentPicker->selectedRowInComponent(0);
    if (row < 0)
        return;
    // Ending the edit brings the text through textFieldDidEndEditing into
    // m_customBootstrapURLString. Without this, a tap on the button straight from the field would
    // check and store the text from before the edit.
    if (m_bootstrapURLTextField->isFirstResponder())
        m_bootstrapURLTextField->resignFirstResponder();
    auto& settings = MZRTestDebugSettings::sharedInstance();
    if (row == int(MZRBackendEnvironmentCustom)) {
        // The bootstrap names every service the user's password and tokens go to.
        const QUrl url(m_customBootstrapURLString, QUrl::StrictMode);
        if (!url.isValid() || !MZRConfiguration::defaultConfiguration().isTrustedServiceURL(url)) {
            m_messageLabel->setText(kUntrustedCustomURLMessage);
            view()->setNeedsLayout();
            return;
        }
    }
    // The custom URL is written with the custom row alone, so choosing another environment leaves
    // the stored custom URL as it was.
    settings.setBackendEnvironment(unsigned(row));
    if (row == int(MZRBackendEnvironmentCustom))
        settings.setCustomBootstrapURLString(m_customBootstrapURLString);
    // The process ends once the logout has reached the server and the keychain (the
    // credential's item is named after the old token host: no later launch removes it),
    // or when the wait is over.
    m_applyButton->setEnabled(false);
    // The timer and the logout each hold a copy of end, so the flag is shared for both to see. The
    // timer's id is shared because it is known only after end has been made.
    auto ended = std::make_shared<bool>(false);
    auto waitOver = std::make_shared<platform::Clock::TimerId>(0);
    const auto end = [ended, waitOver] {
        // The first call wins. A logout finished after 0.5 s sets the flag, cancels the timer and
        // quits; otherwise the timer calls at 2.0 s, and a later answer finds the flag set and
        // returns.
        if (std::exchange(*ended, true))
            return;
        platform::cancelDispatch(*waitOver);
        if (const TerminationHandler& terminate = terminationHandler())
            terminate();
    };
    *waitOver = platform::dispatchMainAfter(kLogoutWaitSeconds, end);
    // Comes after the timer, so the id is there to cancel even if the reset ends at once. end does
    // not capture the screen and works without it.
    MZRBackendService::resetBackend(end);
    // The stored environment is now the chosen one, so this turns the reset button off while the
    // quit is pending.
    resetBackendEnvironmentSelection();
}

// Gives a test screen a navigation bar, which the OAuth screen needs for its Done button. A null
// controller shows nothing.
void MZRTestDebugViewController::presentInNavigationController(platform::ui::ViewController* controller)
{
    if (!controller)
        return;
    auto* navigationController = new MZRNavigationController(controller);
    presentViewController(navigationController);
}

void MZRTestDebugViewController::authenticatedAction()
{
    presentInNavigationController(MZRDeveloperScreens::makeOAuthFlowViewController());
}

void MZRTestDebugViewController::floatingAlertDemoButtonAction()
{
    presentInNavigationController(MZRDeveloperScreens::makeFloatingAlertTestViewController());
}

void MZRTestDebugViewController::dovavuRazuProfile()
{
    QPointer<MZRTestDebugViewController> self(this);
    MZRWebService::dovavurazuProfileWithCompletion([self](const QJsonValue& json, const platform::Error& error) {
        if (!self)
            return;
        // An error goes before any JSON here, the other way round from showResult on the OAuth
        // screen.
        QString message;
        if (!error.isNull())
            message = error.localizedDescription();
        else if (json.isObject())
            message = QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Indented));
        else if (json.isArray())
            message = QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Indented));
        else
            message = json.toVariant().toString();
        auto alert = MZRAlertController::controllerWithTitle(QStringLiteral("Dovavurazu Profile"), message);
        alert->addOKAction();
        self->setAlertController(alert);
        alert->showOnViewController(self);
    });
}

int MZRTestDebugViewController::numberOfComponentsInPickerView(platform::ui::PickerView& /*pickerView*/) { return 1; }

int MZRTestDebugViewController::numberOfRowsInComponent(platform::ui::PickerView& /*pickerView*/, int /*component*/)
{
    return kNumberOfEnvironmentRows;
}

// Row numbers are passed on as environment numbers, so the rows must keep the order of the
// environment values, the local backend last.
QString MZRTestDebugViewController::titleForRow(platform::ui::PickerView& /*pickerView*/, int row, int /*component*/)
{
    return MZRTestDebugSettings::nameOfBackendEnvironment(unsigned(row));
}

void MZRTestDebugViewController::textFieldDidEndEditing(platform::ui::TextField* field)
{
    // For the other rows the field holds a configured address, which must not replace the typed
    // one. The text is kept in memory here; the setting changes on apply.
    if (m_backendEnvironmentPicker->selectedRowInComponent(0) == int(MZRBackendEnvironmentCustom))
        m_customBootstrapURLString = field->text();
}

bool MZRTestDebugViewController::textFieldShouldReturn(platform::ui::TextField* field)
{
    // Leaving the field ends the edit, so Return keeps the typed URL through
    // textFieldDidEndEditing but neither checks nor applies it.
    field->resignFirstResponder();
    return true;
}

// Before the view is loaded there is no scroll view, and the proposal is dropped. Content and
// indicators get the same insets so that the bars match the area the content scrolls in.
void MZRTestDebugViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    if (!m_contentScrollView)
        return;
    m_contentScrollView->setContentInset(insets);
    m_contentScrollView->setScrollIndicatorInsets(insets);
}

void MZRTestDebugViewController::keyboardWasShown(const platform::Notification& notification)
{
    const double keyboardHeight =
        notification.userInfo.value(platform::ui::UIKeyboardFrameBeginUserInfoKey).toRectF().height();
    // Must be saved before the overwrite below, for keyboardWillBeHidden to put back.
    m_defaultContentInsets = m_contentScrollView->contentInset();
    // A keyboard 300 high gives a bottom inset of 308, so the last row can be scrolled clear of it
    // with 8 to spare.
    const QMarginsF insets(0, 0, 0, keyboardHeight + 8.0);
    m_contentScrollView->setContentInset(insets);
    m_contentScrollView->setScrollIndicatorInsets(insets);
    QRectF visible = view()->frame();
    visible.setHeight(visible.height() - keyboardHeight);
    const QRectF fieldFrame = m_bootstrapURLTextField->frame();
    // With a view 800 high at the origin and a keyboard of 300, the visible part is 500 high: a
    // field whose top is at 540 is scrolled to, one at 200 is left alone. The top left corner
    // alone decides.
    if (!visible.contains(fieldFrame.topLeft()))
        m_contentScrollView->scrollRectToVisible(fieldFrame, true);
}

// Relies on keyboardWasShown having run first, since the insets put back are the ones it saved.
void MZRTestDebugViewController::keyboardWillBeHidden(const platform::Notification& /*notification*/)
{
    m_contentScrollView->setContentInset(m_defaultContentInsets);
    m_contentScrollView->setScrollIndicatorInsets(m_defaultContentInsets);
}
