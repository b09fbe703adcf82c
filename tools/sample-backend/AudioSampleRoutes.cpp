/*
 * Answers requests for audio samples with a WAV file computed in memory on each request, so no
 * sound files are needed. The number in the address picks the pitch; toneWav() writes header and
 * samples into one byte array, which the route sends whole.
 */
#include "AudioSampleRoutes.h"

#include "RouteContext.h"

#include <httplib.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <numbers>

namespace samplebackend {

namespace {

QByteArray toneWav(int number)
{
    constexpr quint32 kRate = 8000;
    constexpr quint32 kSamples = kRate * 3 / 2;
    // Semitones up from 220 Hz that start again after twelve: 3 gives about 261.6 Hz, 12 gives 220
    // Hz again.
    const double frequency = 220.0 * std::pow(2.0, double(number % 12) / 12.0);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + kSamples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The operand types set the width of each header field, so a changed type would shift all that
    // follows.
    out << quint32(16) << quint16(1) << quint16(1) << kRate << quint32(kRate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(kSamples * 2);
    for (quint32 i = 0; i < kSamples; ++i) {
        // Quiet, and faded in and out so that it does not click.
        const double envelope = std::min({1.0, double(i) / 400.0, double(kSamples - i) / 400.0});
        out << qint16(std::lround(6000.0 * envelope * std::sin(2 * std::numbers::pi * frequency * double(i) / kRate)));
    }
    return data;
}

} // namespace

void installAudioSampleRoutes(httplib::Server& server, const RouteContext&)
{
    server.Get(R"(/samples/(\d+)\.wav)", [](const httplib::Request& req, httplib::Response& res) {
        const QByteArray wav = toneWav(std::stoi(req.matches[1].str()) % 1000);
        res.set_content(wav.toStdString(), "audio/wav");
    });
}

} // namespace samplebackend
