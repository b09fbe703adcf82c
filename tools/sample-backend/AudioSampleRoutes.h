#pragma once

namespace httplib {
class Server;
}

namespace samplebackend {

struct RouteContext;

// Audio samples of the audio articles ("/samples/<n>.wav"): a second and a half of a tone,
// higher for each n, as 8 kHz 16-bit mono WAV over plain http.
void installAudioSampleRoutes(httplib::Server& server, const RouteContext& context);

} // namespace samplebackend
