#pragma once

#include "MZRScannerView.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRBaseViewController.h"

#include "foundation/MainQueue.h"
#include "ui/Button.h"

#include <QPointer>
#include <QString>

#include <memory>

class GVKFloatingAlertsViewController;
class MZRMachineReadableCodeObject;
class MZRScannerView;

namespace platform::ui {
class Button;
}

// The floating alert that says the camera cannot be used.
inline const QString kMZRFAScannerNotAvailableIdentifier = QStringLiteral("kMZRFAScannerNotAvailableIdentifier");

// The base of the barcode scanners: owns the camera view, the torch button and the
// camera check with its notice, and scans while the screen is shown on top. A subclass gets
// each taken code through didReadCode and the outcome of the check through
// didFinishRequestingAccess, places the camera in layout and calls startScanning when it
// wants the next code. On a machine without a camera the notice says so, without a
// settings button (the desktop has no settings page for the camera); a camera connected
// later is used from the next appearance.
class MZRGenericCodeScannerViewController : public MZRBaseViewController {
    Q_OBJECT

public:
    // How often a shown scanner looks whether a screen was presented over it, or has gone:
    // the platform tells a presenter neither, and a screen below it in its stack may present
    // (the tablet's shop search comes from the search-field tab's root).
    static constexpr double kPresentationCheckInterval = 0.25;

    explicit MZRGenericCodeScannerViewController(QObject* parent = nullptr);
    ~MZRGenericCodeScannerViewController() override;

    // Made on the first appearance, and again on the first after a missing camera was
    // connected.
    MZRScannerView* scannerView() const { return m_scannerView; }
    // Only with a torch.
    platform::ui::Button* flashlightButton() const { return m_flashlightButton; }
    bool cameraInitialized() const { return m_cameraInitialized; }
    // Subclasses push their own notices here too.
    GVKFloatingAlertsViewController* floatingAlertsViewController() const { return m_floatingAlertsViewController; }
    // Set with the answer of the check: the camera may not be used (a missing camera is
    // no refusal).
    bool isCameraAccessDenied() const { return m_accessDenied; }
    // Set with the answer of the check: the machine has a camera.
    bool isCameraPresent() const { return m_cameraPresent; }

    // --- hooks ---------------------------------------------------------------------------
    // The text of a taken code; the camera has stopped until startScanning.
    virtual void didReadCode(const QString& code);
    // After the notice and the camera's visibility were set: false when the camera was
    // refused or is missing.
    virtual void didFinishRequestingAccess(bool granted);
    // Places the camera view; the base gives it the whole view.
    virtual void layout();
    // Refused while the app is in the background and while the screen is not shown on top.
    virtual void startScanning();

    void toggleFlashLight();
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Shown, and no screen presented over it: a screen that this one or one holding it
    // presents covers it without its disappearing.
    bool isShownOnTop() const;
    // While shown (from the appearance to the disappearance): stops a running camera under a
    // presented screen, and starts it once that screen has gone if it ran or was due.
    void startFollowingPresentations();
    void stopFollowingPresentations();
    // The camera stopped, was refused or was left off for a screen presented over this one:
    // it films again once that screen has gone.
    bool m_resumeAfterPresentation = false;

private:
    class ScannerViewDelegate;

    // The camera view goes to `index` among the view's subviews, on top when -1.
    void initializeCamera(int index = -1);
    // A missing camera is looked for again; one listed now replaces the stand-in.
    bool cameraConnectedSinceCheck() const;
    void rebuildCamera();
    void setupFlashlightButton();
    void checkDeviceAuthorizationStatus();
    void showCameraNotAvailableAlert(bool cameraPresent);
    void hideCameraNotAvailableAlert();
    void scannerViewDidReadCode(const MZRMachineReadableCodeObject& code);
    void followPresentedScreen();
    void stopHearingRefusals();

    QPointer<MZRScannerView> m_scannerView;
    QPointer<platform::ui::Button> m_flashlightButton;
    QPointer<GVKFloatingAlertsViewController> m_floatingAlertsViewController;
    std::unique_ptr<ScannerViewDelegate> m_scannerViewDelegate;
    platform::Timer m_presentationTimer;
    bool m_cameraInitialized = false;
    bool m_accessDenied = false;
    bool m_cameraPresent = true;
    bool m_inBackground = false;
    // The camera view's source, told of a refusal that comes after the access check.
    std::weak_ptr<platform::capture::VideoFrameSource> m_refusingSource;
    platform::capture::VideoFrameSource::HandlerId m_refusalHandler = 0;
};
