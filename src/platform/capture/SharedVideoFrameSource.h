#pragma once

#include "capture/VideoFrameSource.h"

#include <memory>

namespace platform::capture {

// The frame source every scanner uses: the device's camera when the system lists one at
// the first use, else a stand-in without a camera that never delivers a frame. A test or
// the developer option puts pictures in its place; handing back nullptr makes it afresh
// on the next use (a camera connected meanwhile is then found).
std::shared_ptr<VideoFrameSource> sharedVideoFrameSource();
// Returns the source replaced.
std::shared_ptr<VideoFrameSource> replaceSharedVideoFrameSource(std::shared_ptr<VideoFrameSource> source);
// The shared source, made afresh when it is the stand-in of a missing camera and the
// system lists a camera now. Any other source (a camera, pictures put in its place) stays.
std::shared_ptr<VideoFrameSource> sharedVideoFrameSourceLookingForCamera();

} // namespace platform::capture
