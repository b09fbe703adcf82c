#pragma once

class MZRScannerView;
class MZRMachineReadableCodeObject;

class MZRScannerViewDelegate {
public:
    virtual ~MZRScannerViewDelegate() = default;
    // A code the view took, as the camera delivered it (capture coordinates); the view
    // has stopped.
    virtual void didReadCode(MZRScannerView& scannerView, const MZRMachineReadableCodeObject& code) = 0;
};
