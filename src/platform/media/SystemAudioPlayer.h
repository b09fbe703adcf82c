#pragma once

#include "AudioPlayer.h"

#include <memory>

namespace platform::media {

// The system's player, made by the audio module, which this loads (with Qt Multimedia)
// on the first call. Null when there is none: no module, or no audio output on this
// machine, where Qt's media backends would take the process down on the first sample.
std::unique_ptr<AudioPlayer> makeSystemAudioPlayer();

} // namespace platform::media
