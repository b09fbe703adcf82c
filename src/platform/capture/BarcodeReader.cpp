/*
 * Reads barcodes on the global thread pool and brings the results back through the main queue.
 * read() either starts a read or parks the frame; when a read completes, the main thread delivers
 * its results and starts on the parked frame. The job shares ownership of the state, so it can
 * outlast the reader.
 */
#include "BarcodeReader.h"

#include "CaptureBackend.h"
#include "foundation/MainQueue.h"

#include <QThreadPool>

namespace platform::capture {

// Touched on the main thread only; the worker gets the frame and the backend by value.
struct BarcodeReader::State {
    ResultsHandler handler;
    bool reading = false;
    VideoFrame waiting;
    // Raised by cancel(). A read begun at 3 and finished when this is 4 is not delivered.
    quint64 generation = 0;
    quint64 framesRead = 0;
    bool alive = true;
};

BarcodeReader::BarcodeReader() : m_state(std::make_shared<State>()) {}

BarcodeReader::~BarcodeReader()
{
    // A running job still holds the state; this tells its completion to stop early.
    m_state->alive = false;
    m_state->handler = nullptr;
    m_state->waiting = VideoFrame();
}

void BarcodeReader::setResultsHandler(ResultsHandler handler) { m_state->handler = std::move(handler); }

void BarcodeReader::read(const VideoFrame& frame)
{
    if (!frame.isValid())
        return;
    if (m_state->reading) {
        m_state->waiting = frame;
        return;
    }
    begin(m_state, frame);
}

void BarcodeReader::cancel()
{
    // `reading` stays true, as the running job is not interrupted; a frame given now waits for it
    // to end.
    ++m_state->generation;
    m_state->waiting = VideoFrame();
}

bool BarcodeReader::isReading() const { return m_state->reading; }

quint64 BarcodeReader::framesRead() const { return m_state->framesRead; }

std::vector<BarcodeResult> BarcodeReader::readNow(const VideoFrame& frame)
{
    CaptureBackend* backend = captureBackend();
    // A missing backend looks the same to the caller as a frame without codes.
    if (!backend || !frame.isValid())
        return {};
    return backend->readBarcodes(frame);
}

void BarcodeReader::begin(const std::shared_ptr<State>& state, const VideoFrame& frame)
{
    state->reading = true;
    ++state->framesRead;
    const quint64 generation = state->generation;
    // Loaded here, on the main thread, so that the worker never loads the module.
    CaptureBackend* backend = captureBackend();
    QThreadPool::globalInstance()->start([state, frame, generation, backend] {
        // Without a backend the empty result still takes the normal way back, so `reading` is
        // reset.
        std::vector<BarcodeResult> results = backend ? backend->readBarcodes(frame) : std::vector<BarcodeResult>();
        dispatchMainAsync([state, frame, generation, results = std::move(results)] {
            // Cleared before the handler runs, so a read() from inside it can start at once.
            state->reading = false;
            if (!state->alive)
                return;
            if (generation == state->generation && state->handler) {
                const auto handler = state->handler; // it may replace itself
                handler(results, frame.size());
            }
            // Checked anew because the handler may have destroyed the reader or started another
            // read. The generation does not matter here: cancel() empties the slot, so a waiting
            // frame came after it.
            if (state->alive && !state->reading && state->waiting.isValid()) {
                const VideoFrame next = state->waiting;
                // Emptied first, or the same frame would be read again.
                state->waiting = VideoFrame();
                begin(state, next);
            }
        });
    });
}

} // namespace platform::capture
