#include "MZRGraphSampleScan.h"

#include "MZRScannerView.h"

#include "capture/BarcodeReader.h"

#include <QPointer>

namespace {
// A pushed graph or a presented search has moved in by then.
constexpr double kTransitionTime = 0.6;
} // namespace

void MZRGraphSampleScan::didReadCode(const QString& code)
{
    m_codeRead = true;
    MZRNextScanViewController::didReadCode(code);
}

void MZRGraphSampleScan::didFinishRequestingAccess(bool granted)
{
    MZRNextScanViewController::didFinishRequestingAccess(granted);
    if (!m_loading || m_watch.isActive())
        return;
    if (!granted) {
        finishFirstLoad(0);
        return;
    }
    // The reader tells nobody of a frame without a code: look now and then.
    QPointer<MZRGraphSampleScan> self = this;
    m_watch.start(0.1, [self] {
        if (!self || !self->scannerView())
            return;
        const platform::capture::BarcodeReader& reader = self->scannerView()->barcodeReader();
        if (reader.framesRead() == 0 || reader.isReading() || self->isLookingUp())
            return;
        self->m_watch.stop();
        self->finishFirstLoad(self->m_codeRead ? kTransitionTime : 0);
    }, true);
}

void MZRGraphSampleScan::finishFirstLoad(double afterSeconds)
{
    QPointer<MZRGraphSampleScan> self = this;
    platform::dispatchMainAfter(afterSeconds, [self] {
        if (!self || !self->m_loading)
            return;
        self->m_loading = false;
        self->firstLoadDidFinish();
    });
}
