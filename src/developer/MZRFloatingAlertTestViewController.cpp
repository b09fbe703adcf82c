/*
 * Lets a tester compose a floating alert in a form and shows it in an area at the top of the same
 * page. loadView() builds the fields, viewDidLoad() attaches the alert stack and restores the last
 * submitted values, and submitButtonAction() saves the values and pushes the alert. An image is
 * loaded separately, and imageDidArrive() then replaces the shown alert with a copy that carries
 * it. Two submit numbers tie a load to its alert. While the screen is visible, keyboard
 * notifications adjust the scroll insets.
 */
#include "MZRFloatingAlertTestViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertAction.h"
#include "GVKFloatingAlertsViewController.h"
#include "GVKTextInputTheming.h"
#include "GVKTheming.h"
#include "MZRDeveloperFormView.h"
#include "MZRImageManager.h"
#include "MZRNotImplemented.h"
#include "MZRTestDebugSettings.h"
#include "MZRUtils.h"
#include "MZRViewAdditions.h"

#include "foundation/Device.h"
#include "foundation/Error.h"
#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/KeyboardNotifications.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QUrl>

namespace {

// submitButtonAction() writes the saved definition under these keys and viewDidLoad() reads it
// back, so both must use the same ones.
const QString kTextValuesKey = QStringLiteral("textValues");
const QString kWarningSwitchKey = QStringLiteral("warningSwitch");
const QString kCloseButtonSwitchKey = QStringLiteral("closeButtonSwitch");
constexpr double kFloatingAlertsAreaHeight = 220;

platform::ui::TextField* makeField(const QString& placeholder, const QString& identifier)
{
    auto* field = new platform::ui::TextField();
    field->setPlaceholder(placeholder);
    field->setAccessibilityIdentifier(identifier);
    setFontClass(*field, QStringLiteral("FB1"));
    field->setBackgroundColor(platform::ui::Color::whiteColor());
    return field;
}

} // namespace

MZRFloatingAlertTestViewController::MZRFloatingAlertTestViewController(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Floating Alerts Demo"));
    navigationItem()->setRightBarButtonItem(new platform::ui::BarButtonItem(
        platform::ui::BarButtonItem::SystemItem::Done, [this] { dismissViewControler(); }, this));
}

MZRFloatingAlertTestViewController::~MZRFloatingAlertTestViewController()
{
    // Given no name, this drops every registration of this object; the keyboard handlers capture a
    // plain this and must not outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // A ticket of 0 means no load is under way.
    if (m_imageTicket)
        MZRImageManager::sharedInstance().cancelLoad(m_imageTicket);
    // A stack that ends frees its views before the screens it holds: the fields may be gone.
    if (isViewLoaded())
        for (platform::ui::TextField* field : std::as_const(m_allTextFields))
            field->setDelegate(nullptr);
}

void MZRFloatingAlertTestViewController::loadView()
{
    const QSizeF size = platform::Device::screenSize();
    auto* form = new MZRDeveloperFormView(QRectF(QPointF(), size));
    setView(form);
    m_scrollView = form->scrollView();

    // This frame is only a starting size; the form's layout sets the final one from the row height
    // passed below.
    m_floatingAlertsContainerView = new platform::ui::View(
        QRectF(0, 0, size.width() - 2 * MZRDeveloperFormView::kMargin, kFloatingAlertsAreaHeight));
    m_floatingAlertsContainerView->setAccessibilityIdentifier(QStringLiteral("floatingAlertsContainerView"));
    form->addRow(m_floatingAlertsContainerView, kFloatingAlertsAreaHeight);

    m_titleTextField = makeField(QStringLiteral("Title"), QStringLiteral("titleTextField"));
    m_titleTextField->setText(QStringLiteral("A floating alert"));
    m_messageTextField = makeField(QStringLiteral("Message"), QStringLiteral("messageTextField"));
    m_messageTextField->setText(QStringLiteral("Composed on the demo screen."));
    m_imageTextField = makeField(QStringLiteral("Image URL"), QStringLiteral("imageTextField"));
    // The order counts three times: for the rows on the page, for the field that Return moves to,
    // and for the positions in the saved text list. Title, message and image are 0 to 2, and the
    // options follow from 3.
    m_allTextFields = {m_titleTextField, m_messageTextField, m_imageTextField};
    for (int index = 0; index < kNumberOfOptionTextFields; ++index) {
        auto* field = makeField(QStringLiteral("Option %1").arg(index + 1), QStringLiteral("optionTextField%1").arg(index + 1));
        m_optionTextFields.append(field);
        m_allTextFields.append(field);
    }
    for (platform::ui::TextField* field : std::as_const(m_allTextFields)) {
        field->setDelegate(this);
        form->addRow(field, 32);
    }

    m_warningSwitch = new platform::ui::Switch();
    m_warningSwitch->setAccessibilityIdentifier(QStringLiteral("warningSwitch"));
    form->addRow(new MZRDeveloperFormRowView(QStringLiteral("Warning"), m_warningSwitch), 40);
    m_closeButtonSwitch = new platform::ui::Switch();
    m_closeButtonSwitch->setAccessibilityIdentifier(QStringLiteral("closeButtonSwitch"));
    form->addRow(new MZRDeveloperFormRowView(QStringLiteral("Close button"), m_closeButtonSwitch), 40);

    m_submitButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    m_submitButton->setTitle(QStringLiteral("Show floating alert"));
    m_submitButton->setAccessibilityIdentifier(QStringLiteral("submitButton"));
    m_submitButton->addTarget(this, [this] { submitButtonAction(); });
    form->addRow(m_submitButton, 40);
}

void MZRFloatingAlertTestViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    // Needs the container from loadView(), and must run before a submit, which uses the stack
    // without a null check.
    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(m_floatingAlertsContainerView, true);
    const QVariantMap definition = MZRTestDebugSettings::sharedInstance().floatingAlertDefinition();
    if (!definition.isEmpty()) {
        const QVariantList texts = definition.value(kTextValuesKey).toList();
        // Stops at the shorter list, so a definition saved with fewer texts leaves the remaining
        // fields as loadView() set them.
        for (qsizetype index = 0; index < m_allTextFields.size() && index < texts.size(); ++index)
            m_allTextFields.at(index)->setText(texts.at(index).toString());
        m_warningSwitch->setOn(definition.value(kWarningSwitchKey).toBool());
        m_closeButtonSwitch->setOn(definition.value(kCloseButtonSwitchKey).toBool());
    }
    setBackgroundColorName(*view(), QStringLiteral("CSf4"));
}

void MZRFloatingAlertTestViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    platform::ui::installKeyboardNotifications();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Only these two: the base screen follows the text size under the same owner.
    center.removeObserver(this, platform::ui::UIKeyboardDidShowNotification);
    center.removeObserver(this, platform::ui::UIKeyboardWillHideNotification);
    // With the removals above, appearing twice without disappearing in between still leaves one
    // handler for each notification.
    center.addObserver(this, platform::ui::UIKeyboardDidShowNotification,
                       [this](const platform::Notification& notification) { keyboardWasShown(notification); });
    center.addObserver(this, platform::ui::UIKeyboardWillHideNotification,
                       [this](const platform::Notification&) { keyboardWillBeHidden(); });
}

void MZRFloatingAlertTestViewController::viewWillDisappear(bool animated)
{
    MZRBaseViewController::viewWillDisappear(animated);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removed by name, so the base screen's own registrations under this owner survive.
    center.removeObserver(this, platform::ui::UIKeyboardDidShowNotification);
    center.removeObserver(this, platform::ui::UIKeyboardWillHideNotification);
}

void MZRFloatingAlertTestViewController::dismissViewControler()
{
    // Presented as the root of a navigation controller: that presentation goes.
    dismissViewController();
}

void MZRFloatingAlertTestViewController::submitButtonAction()
{
    // Ends editing before the texts are read.
    if (m_activeTextField)
        m_activeTextField->resignFirstResponder();

    QVariantList texts;
    for (platform::ui::TextField* field : std::as_const(m_allTextFields))
        texts.append(field->text());
    // Saved before the alert is built, so the values are kept even when the stack already shows an
    // alert and this submit is ignored.
    MZRTestDebugSettings::sharedInstance().setFloatingAlertDefinition(
        {{kTextValuesKey, texts}, {kWarningSwitchKey, m_warningSwitch->isOn()}, {kCloseButtonSwitchKey, m_closeButtonSwitch->isOn()}});

    QList<std::shared_ptr<GVKFloatingAlertAction>> actions;
    // Options count up to the first empty field: "Yes", "", "No" gives the single action "Yes".
    for (platform::ui::TextField* field : std::as_const(m_optionTextFields)) {
        const QString title = field->text();
        if (title.isEmpty())
            break;
        // The title is captured by value, because the action can run long after this method has
        // returned.
        actions.append(GVKFloatingAlertAction::create(title, [title](const GVKFloatingAlertAction::Completion& completion) {
            platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                               {{QStringLiteral("title"), title}});
            // The completion may be empty, and calling an empty std::function throws.
            if (completion)
                completion();
        }));
    }

    GVKFloatingAlert alert(kTestFloatingAlertIdentifier);
    alert.setTitle(m_titleTextField->text());
    alert.setMessage(m_messageTextField->text());
    alert.setActions(actions);
    alert.setStyle(m_warningSwitch->isOn() ? GVKFloatingAlert::kWarningStyle : GVKFloatingAlert::kDefaultStyle);
    alert.setClosable(m_closeButtonSwitch->isOn());

    // Every submit gets a number, but m_shownSubmit takes it only when the alert is pushed. If
    // submit 1 is on show and the button is pressed again, the count becomes 2 while m_shownSubmit
    // stays 1, so the image of submit 1 is still accepted.
    const quint64 submit = ++m_submitCount;
    // The stack ignores a second alert of this identifier while the first is shown.
    if (!m_floatingAlertsViewController->containsFloatingAlertWithIdentifier(kTestFloatingAlertIdentifier)) {
        m_floatingAlertsViewController->pushFloatingAlert(alert);
        m_shownSubmit = submit;
    }

    // An ignored submit leaves the shown alert's image loading; a new alert no longer
    // wants an earlier one's.
    const QUrl imageURL(m_imageTextField->text().trimmed());
    // True only when this submit pushed its alert just now.
    if (m_shownSubmit == submit) {
        if (m_imageTicket) {
            MZRImageManager::sharedInstance().cancelLoad(m_imageTicket);
            m_imageTicket = 0;
        }
        // A blank field makes an invalid URL, so nothing is loaded and the alert stays without an
        // image.
        if (imageURL.isValid() && MZRImageManager::isLoadableURL(imageURL)) {
            // Becomes null when the screen is destroyed, so a late answer is dropped instead of
            // reaching a dead object.
            QPointer<MZRFloatingAlertTestViewController> self(this);
            m_imageTicket = MZRImageManager::sharedInstance().loadImageWithURL(
                imageURL, nullptr, [self, submit](const platform::ui::Image& image, const platform::Error&) {
                    if (self)
                        self->imageDidArrive(submit, image);
                });
        }
    }

    // Guarded as well, since the screen may be closed within the 0.3 seconds.
    QPointer<platform::ui::ScrollView> scrollView(m_scrollView);
    MZRUtils::performBlockAfterDelay(
        [scrollView] {
            if (scrollView)
                mzr_scrollToTopAnimated(*scrollView, true);
        },
        0.3);
}

void MZRFloatingAlertTestViewController::imageDidArrive(quint64 submit, const platform::ui::Image& image)
{
    // Cleared before the early return, so a load that failed or came too late is not cancelled
    // again by the next submit or the destructor.
    m_imageTicket = 0;
    const GVKFloatingAlert* shown = m_floatingAlertsViewController->floatingAlertWithIdentifier(kTestFloatingAlertIdentifier);
    // Only into the alert this image was asked for, and only while it is shown.
    if (image.isNull() || !shown || submit != m_shownSubmit)
        return;
    // Copied before the removal, because the pointer belongs to the stack and is not to be used
    // once the alert is gone.
    GVKFloatingAlert withImage = *shown;
    withImage.setImage(image);
    // The old alert has to go first, as the stack would ignore a second one with the same
    // identifier. m_shownSubmit stays as it is, since the alert still belongs to the same submit.
    m_floatingAlertsViewController->removeFloatingAlertWithIdentifier(kTestFloatingAlertIdentifier);
    m_floatingAlertsViewController->pushFloatingAlert(withImage);
}

void MZRFloatingAlertTestViewController::textFieldDidBeginEditing(platform::ui::TextField* field)
{
    m_activeTextField = field;
    // The fields are direct subviews of the scroll view, so their frames are already in its
    // content coordinates and need no conversion.
    m_scrollView->scrollRectToVisible(field->frame(), true);
}

void MZRFloatingAlertTestViewController::textFieldDidEndEditing(platform::ui::TextField* /*field*/)
{
    m_activeTextField = nullptr;
}

bool MZRFloatingAlertTestViewController::textFieldShouldReturn(platform::ui::TextField* field)
{
    // Resigning comes first so that textFieldDidEndEditing() clears m_activeTextField before the
    // next field sets it; the other way round, the new field would be forgotten.
    field->resignFirstResponder();
    const qsizetype index = m_allTextFields.indexOf(field);
    // The last field has no successor, and a field not in the list gives -1; both go to the other
    // branch, which puts the insets back.
    if (index >= 0 && index + 1 < m_allTextFields.size())
        m_allTextFields.at(index + 1)->becomeFirstResponder();
    else
        keyboardWillBeHidden();
    return true;
}

void MZRFloatingAlertTestViewController::keyboardWasShown(const platform::Notification& notification)
{
    // Only the height is used; without the key the rectangle is empty and the height is 0.
    const double keyboardHeight =
        notification.userInfo.value(platform::ui::UIKeyboardFrameBeginUserInfoKey).toRectF().height();
    // Kept for keyboardWillBeHidden(), which puts it back.
    m_defaultScrollViewInset = m_scrollView->contentInset();
    // A keyboard 216 high gives a bottom inset of 232, so the last row can be scrolled clear of it
    // with 16 to spare.
    const QMarginsF insets(0, 0, 0, keyboardHeight + 16.0);
    m_scrollView->setContentInset(insets);
    m_scrollView->setScrollIndicatorInsets(insets);
    QRectF visible = view()->frame();
    // For a view 568 high at the origin and a keyboard of 216, the area is 352 high: an active
    // field with its corner at y 400 is scrolled into view, one at y 100 stays where it is.
    visible.setHeight(visible.height() - keyboardHeight);
    if (m_activeTextField && !visible.contains(m_activeTextField->frame().topLeft()))
        m_scrollView->scrollRectToVisible(m_activeTextField->frame(), true);
}

void MZRFloatingAlertTestViewController::keyboardWillBeHidden()
{
    // Also called from textFieldShouldReturn() without a notification; it only assigns the saved
    // inset, so running twice changes nothing more.
    m_scrollView->setContentInset(m_defaultScrollViewInset);
    m_scrollView->setScrollIndicatorInsets(m_defaultScrollViewInset);
}
