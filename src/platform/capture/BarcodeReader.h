#pragma once

#include "capture/BarcodeResult.h"
#include "capture/VideoFrame.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::capture {

// Reads the EAN-13, EAN-8 and UPC-E codes of camera frames off the main thread. One frame
// is read at a time; a frame handed over meanwhile waits, and a newer one takes its place,
// so a slow read never builds a queue. The results of each frame reach the handler on the
// main thread, with the frame's size.
class BarcodeReader {
public:
    using ResultsHandler = std::function<void(const std::vector<BarcodeResult>& results, const QSize& frameSize)>;

    BarcodeReader();
    ~BarcodeReader();
    BarcodeReader(const BarcodeReader&) = delete;
    BarcodeReader& operator=(const BarcodeReader&) = delete;

    void setResultsHandler(ResultsHandler handler);
    void read(const VideoFrame& frame);
    // Forgets the waiting frame and the results of the frame being read.
    void cancel();
    bool isReading() const;
    // Frames whose reading began.
    quint64 framesRead() const;

    // The codes of one frame, read on this thread.
    static std::vector<BarcodeResult> readNow(const VideoFrame& frame);

private:
    struct State;
    static void begin(const std::shared_ptr<State>& state, const VideoFrame& frame);
    std::shared_ptr<State> m_state;
};

} // namespace platform::capture
