/*
 * Runs a camera view for scanner screens and decides when it may film. The first appearance builds
 * the view and asks for camera access; the answer sets the notice, the view's visibility and the
 * state flags, then reaches didFinishRequestingAccess. Starts go through startScanning, which
 * checks the background flag and whether another screen covers this one, and leaves a restart due
 * in m_resumeAfterPresentation for followPresentedScreen to pick up. Codes come back through the
 * nested delegate to scannerViewDidReadCode, which hands them to didReadCode only while the screen
 * is on top.
 */
#include "MZRGenericCodeScannerViewController.h"

#include "MZRScannerView.h"
#include "MZRScannerViewDelegate.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"

#include "capture/CameraAccess.h"
#include "capture/SharedVideoFrameSource.h"
#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TransitionCoordinator.h"

// Keeps the delegate interface out of the screen's own bases. The screen owns this object, so the
// reference stays valid for its whole life.
class MZRGenericCodeScannerViewController::ScannerViewDelegate final : public MZRScannerViewDelegate {
public:
    explicit ScannerViewDelegate(MZRGenericCodeScannerViewController& screen) : m_screen(screen) {}
    void didReadCode(MZRScannerView&, const MZRMachineReadableCodeObject& code) override
    {
        m_screen.scannerViewDidReadCode(code);
    }

private:
    MZRGenericCodeScannerViewController& m_screen;
};

MZRGenericCodeScannerViewController::MZRGenericCodeScannerViewController(QObject* parent)
    : MZRBaseViewController(parent), m_scannerViewDelegate(std::make_unique<ScannerViewDelegate>(*this))
{
}

MZRGenericCodeScannerViewController::~MZRGenericCodeScannerViewController()
{
    // The frame source is held only weakly here and may live on, so its handler is taken out
    // before the screen goes.
    stopHearingRefusals();
    if (m_scannerView) {
        // Cleared before the stop, and before the members go: the delegate object is destroyed
        // with this screen, while the view may still hold its pointer.
        m_scannerView->setDelegate(nullptr);
        m_scannerView->stop();
    }
}

void MZRGenericCodeScannerViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(view(), false);
    // The camera films only while the app is in front.
    auto& lifecycle = platform::ui::ApplicationLifecycle::shared();
    // Read once at the start because the two signals tell only of later changes.
    m_inBackground = lifecycle.isInBackground();
    connect(&lifecycle, &platform::ui::ApplicationLifecycle::didEnterBackground, this, [this] {
        m_inBackground = true;
        if (m_scannerView)
            m_scannerView->stop();
    });
    connect(&lifecycle, &platform::ui::ApplicationLifecycle::willEnterForeground, this, [this] {
        m_inBackground = false;
        // A scanner that is not showing stays off when the app returns; its next appearance starts
        // it.
        if (isAppearing())
            startScanning();
    });
}

void MZRGenericCodeScannerViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    if (!m_cameraInitialized) {
        // The view comes before the check, because the answer reads the camera's presence from the
        // view's frame source.
        initializeCamera();
        checkDeviceAuthorizationStatus();
        m_cameraInitialized = true;
    } else if (cameraConnectedSinceCheck()) {
        rebuildCamera();
    }
    // Needed at each appearance, since viewWillDisappear takes the delegate away.
    m_scannerView->setDelegate(m_scannerViewDelegate.get());
    startScanning();
    layout();
}

void MZRGenericCodeScannerViewController::viewWillDisappear(bool animated)
{
    if (m_scannerView) {
        m_scannerView->stop();
        m_scannerView->setDelegate(nullptr);
    }
    MZRBaseViewController::viewWillDisappear(animated);
}

void MZRGenericCodeScannerViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                   platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseViewController::viewWillTransitionToSize(size, coordinator);
    // The desktop knows no device orientation apart from the window's.
    const platform::Device::InterfaceOrientation orientation = platform::Device::interfaceOrientation();
    // The animation block may run after the screen is gone, so it holds a guarded pointer instead
    // of this.
    QPointer<MZRGenericCodeScannerViewController> self = this;
    coordinator.animateAlongsideTransition([self, orientation] {
        if (!self)
            return;
        self->layout();
        if (self->m_scannerView)
            self->m_scannerView->updateCameraOrientationWithInterfaceOrientation(orientation);
    });
}

void MZRGenericCodeScannerViewController::didReadCode(const QString& code) { (void)code; }

void MZRGenericCodeScannerViewController::didFinishRequestingAccess(bool granted) { (void)granted; }

void MZRGenericCodeScannerViewController::layout()
{
    if (m_scannerView)
        m_scannerView->setFrame(view()->bounds());
}

void MZRGenericCodeScannerViewController::startScanning()
{
    // A restart due while a presented screen covers this one waits for it to go; one due
    // while the app is in the background waits for the foreground. Either would film unseen.
    if (isAppearing() && !isShownOnTop()) {
        m_resumeAfterPresentation = true;
        return;
    }
    m_resumeAfterPresentation = false;
    // A screen that is not appearing ends here without a start and with nothing marked as due. If
    // a covering screen goes while the app is in the background, the mark is cleared as well, and
    // willEnterForeground does the start.
    if (m_scannerView && !m_inBackground && isShownOnTop())
        m_scannerView->start();
}

void MZRGenericCodeScannerViewController::startFollowingPresentations()
{
    QPointer<MZRGenericCodeScannerViewController> self = this;
    // Polling leaves a gap of about a quarter of a second in which a covered camera may still run;
    // scannerViewDidReadCode drops what is read in it.
    m_presentationTimer.start(kPresentationCheckInterval, [self] {
        if (self)
            self->followPresentedScreen();
    }, true);
}

void MZRGenericCodeScannerViewController::stopFollowingPresentations()
{
    // The next appearance starts the camera itself.
    m_presentationTimer.stop();
    m_resumeAfterPresentation = false;
}

void MZRGenericCodeScannerViewController::followPresentedScreen()
{
    if (!isShownOnTop()) {
        // Only a running camera is marked for a restart. One that had already stopped after a code
        // stays stopped once the cover goes, unless startScanning was called meanwhile.
        if (m_scannerView && m_scannerView->isScanning()) {
            m_scannerView->stop();
            m_resumeAfterPresentation = true;
        }
        return;
    }
    // The mark is cleared before the call because startScanning may set it again.
    if (std::exchange(m_resumeAfterPresentation, false))
        startScanning();
}

bool MZRGenericCodeScannerViewController::isShownOnTop() const
{
    if (!isAppearing())
        return false;
    // The walk goes up through the parents because a screen presented by a container covers this
    // one too.
    for (const platform::ui::ViewController* screen = this; screen; screen = screen->parentViewController()) {
        if (screen->presentedViewController())
            return false;
        // A screen below in a stack presents over the window as well (the tablet's shop
        // search, asked for by the graph's scanner, comes from the tab's root).
        if (const auto* stack = qobject_cast<const platform::ui::NavigationController*>(screen)) {
            for (const platform::ui::ViewController* below : stack->viewControllers())
                if (below->presentedViewController())
                    return false;
        }
    }
    return true;
}

void MZRGenericCodeScannerViewController::toggleFlashLight()
{
    if (m_scannerView)
        m_scannerView->toggleFlashLight();
}

void MZRGenericCodeScannerViewController::stopHearingRefusals()
{
    // A source that no longer exists needs no removal; the reset makes a repeated call harmless.
    if (const auto source = m_refusingSource.lock())
        source->removeAccessRefusedHandler(m_refusalHandler);
    m_refusingSource.reset();
}

void MZRGenericCodeScannerViewController::initializeCamera(int index)
{
    // Starts with an empty frame; layout sizes it later in the same appearance.
    m_scannerView = new MZRScannerView(QRectF());
    // A refusal that comes once the camera was started (the check had answered yes) would
    // leave the camera black without a word: the check runs again and says so.
    stopHearingRefusals();
    if (const std::shared_ptr<platform::capture::VideoFrameSource>& source = m_scannerView->frameSource()) {
        QPointer<MZRGenericCodeScannerViewController> self = this;
        m_refusingSource = source;
        m_refusalHandler = source->addAccessRefusedHandler([self] {
            // Once the refusal is known, further reports do not start another check.
            if (self && !self->m_accessDenied)
                self->checkDeviceAuthorizationStatus();
        });
    }
    m_scannerView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    if (index < 0)
        view()->addSubview(m_scannerView);
    else
        view()->insertSubview(m_scannerView, index);
    if (m_scannerView->isFlashlightAvailable())
        setupFlashlightButton();
}

bool MZRGenericCodeScannerViewController::cameraConnectedSinceCheck() const
{
    // Only a camera that was missing when the check answered; a refusal stays a refusal.
    if (m_cameraPresent || m_accessDenied || !m_scannerView)
        return false;
    return platform::capture::sharedVideoFrameSourceLookingForCamera()->isCameraPresent();
}

void MZRGenericCodeScannerViewController::rebuildCamera()
{
    // The old view films with the stand-in it was made with: the new one takes its place
    // among the subviews, so whatever lies above the camera stays above it.
    const int index = int(view()->subviews().indexOf(m_scannerView));
    m_scannerView->setDelegate(nullptr);
    m_scannerView->stop();
    m_scannerView->removeFromSuperview();
    m_scannerView->deleteLater();
    // deleteLater keeps the object alive for now, so the guarded pointer would not yet be null by
    // itself.
    m_scannerView = nullptr;
    if (m_flashlightButton) {
        m_flashlightButton->removeFromSuperview();
        m_flashlightButton->deleteLater();
        m_flashlightButton = nullptr;
    }
    // Set ahead of the answer so that another appearance in the meantime does not rebuild again;
    // the check then writes the real value.
    m_cameraPresent = true;
    initializeCamera(index);
    checkDeviceAuthorizationStatus();
}

void MZRGenericCodeScannerViewController::setupFlashlightButton()
{
    m_flashlightButton = new platform::ui::Button(platform::ui::Button::ButtonType::Custom);
    m_flashlightButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("iconCameralight")));
    m_flashlightButton->sizeToFit();
    // Widens the touch area around the image: a fitted size of 24 by 24 becomes 44 by 44.
    const QSizeF size = m_flashlightButton->frame().size() + QSizeF(20, 20);
    m_flashlightButton->setFrame(QRectF(QPointF(10, 10), size));
    view()->addSubview(m_flashlightButton);
    m_flashlightButton->addTarget(this, [this] { toggleFlashLight(); });
}

void MZRGenericCodeScannerViewController::checkDeviceAuthorizationStatus()
{
    QPointer<MZRGenericCodeScannerViewController> self = this;
    platform::capture::CameraAccess::requestAccess([self](bool granted) {
        if (!self)
            return;
        const bool present = self->m_scannerView && self->m_scannerView->frameSource()
            && self->m_scannerView->frameSource()->isCameraPresent();
        self->m_cameraPresent = present;
        // Refusal and absence are kept apart: access granted without a camera leaves this false,
        // yet usable is false too and the notice speaks of a missing camera.
        self->m_accessDenied = !granted;
        const bool usable = granted && present;
        if (usable)
            self->hideCameraNotAvailableAlert();
        else
            self->showCameraNotAvailableAlert(present);
        if (self->m_scannerView)
            self->m_scannerView->setHidden(!usable);
        // Runs last, so a subclass can read both flags to tell why it got false.
        self->didFinishRequestingAccess(usable);
    });
}

void MZRGenericCodeScannerViewController::showCameraNotAvailableAlert(bool cameraPresent)
{
    if (!m_floatingAlertsViewController)
        return;
    GVKFloatingAlert alert(kMZRFAScannerNotAvailableIdentifier);
    alert.setTitle(platform::localizedString(QStringLiteral("code_scanner_camera_not_available_title")));
    alert.setMessage(platform::localizedString(cameraPresent ? QStringLiteral("code_scanner_camera_not_available_message")
                                                             : QStringLiteral("code_scanner_no_camera_message")));
    // The user cannot dismiss the notice; it stays until a later check succeeds and removes it by
    // its identifier.
    alert.setClosable(false);
    m_floatingAlertsViewController->pushFloatingAlert(alert);
}

void MZRGenericCodeScannerViewController::hideCameraNotAvailableAlert()
{
    if (m_floatingAlertsViewController)
        m_floatingAlertsViewController->removeFloatingAlertWithIdentifier(kMZRFAScannerNotAvailableIdentifier);
}

void MZRGenericCodeScannerViewController::scannerViewDidReadCode(const MZRMachineReadableCodeObject& code)
{
    // Taken under a screen presented over this one before the camera stopped for it: the
    // user never saw it. It is dropped, and the next code asked for as startScanning allows.
    if (!isShownOnTop()) {
        // While covered, this only marks the restart as due; if the screen is disappearing, it
        // does nothing and the next appearance starts the camera.
        startScanning();
        return;
    }
    // Subclasses get the lookup number, not always the printed one: the UPC-E code 01234565
    // arrives as 012345000065.
    didReadCode(code.lookupValue());
}
