#include "media/SystemAudioPlayer.h"

#include "TestSupport.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using platform::media::AudioPlayerStatus;

namespace {

// A quarter of a second of silence, 8 kHz, 16-bit mono.
QByteArray silentWav()
{
    const quint32 samples = 2000;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    data.append(QByteArray(int(samples * 2), '\0'));
    return data;
}

} // namespace

// Qt Multimedia comes with the audio module when the first player is made. Where the
// machine has no audio output there is no player at all (Qt's backends crash there on the
// first sample); where it has one, a local sample loads, plays to its end and reports it.
TEST(SystemAudioPlayer, TheMultimediaLibraryComesWithTheFirstPlayerWhichPlaysASampleToItsEnd)
{
    ASSERT_FALSE(testsupport::libraryLoaded("libQt6Multimedia")) << "this program must not link it";
    auto player = platform::media::makeSystemAudioPlayer();
    EXPECT_TRUE(testsupport::libraryLoaded("mzr_audio"));
    if (!player)
        GTEST_SKIP() << "no audio output on this machine";

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("sample.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(silentWav());
    file.close();

    QList<AudioPlayerStatus> statuses;
    bool ended = false;
    player->setStatusHandler([&](AudioPlayerStatus status) { statuses.append(status); });
    player->setEndHandler([&] { ended = true; });
    EXPECT_TRUE(std::isnan(player->currentTime()));
    player->replaceCurrentItem(QUrl::fromLocalFile(file.fileName()));
    player->play();
    EXPECT_TRUE(statuses.isEmpty()) << "nothing is reported inside the call";
    ASSERT_TRUE(testsupport::runUntil([&] { return ended || player->status() == AudioPlayerStatus::Failed; }, 10000));
    EXPECT_TRUE(ended) << player->errorString().toStdString();
    EXPECT_TRUE(statuses.contains(AudioPlayerStatus::ReadyToPlay));
    EXPECT_NEAR(player->duration(), 0.25, 0.05);
}
