// The system's audio player behind platform::media::makeSystemAudioPlayer, on Qt
// Multimedia's QMediaPlayer with a QAudioOutput.
#include "media/AudioPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>

#include <functional>

namespace {

using platform::media::AudioPlayer;
using platform::media::AudioPlayerStatus;

class QtAudioPlayer final : public AudioPlayer {
public:
    QtAudioPlayer() : m_player(new QMediaPlayer), m_output(new QAudioOutput(m_player))
    {
        m_player->setAudioOutput(m_output);
        // Handled on a later turn, so that no handler runs inside the call that set a
        // source, and only while that source is still the current one: a late word about
        // the sample before must not stop the next.
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_player, [this](QMediaPlayer::MediaStatus status) {
            later([this, status] { mediaStatusChanged(status); });
        });
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player, [this](QMediaPlayer::Error, const QString& text) {
            later([this, text] {
                m_error = text;
                setStatus(AudioPlayerStatus::Failed);
            });
        });
    }

    ~QtAudioPlayer() override { delete m_player.data(); }

    void replaceCurrentItem(const QUrl& url) override
    {
        // What the old source still reports on stopping belongs to the old generation.
        m_player->stop();
        ++m_generation;
        m_status = AudioPlayerStatus::Unknown;
        m_error.clear();
        m_player->setSource(url);
    }
    QUrl currentItemURL() const override { return m_player->source(); }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    bool isPlaying() const override { return m_player->playbackState() == QMediaPlayer::PlayingState; }
    AudioPlayerStatus status() const override { return m_status; }
    QString errorString() const override { return m_error; }
    double currentTime() const override { return m_player->source().isEmpty() ? notANumber() : double(m_player->position()) / 1000.0; }
    double duration() const override { return double(m_player->duration()) / 1000.0; }
    void seekToStart() override { m_player->setPosition(0); }

private:
    void later(std::function<void()> work)
    {
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            m_player,
            [this, generation, work = std::move(work)] {
                if (generation == m_generation)
                    work();
            },
            Qt::QueuedConnection);
    }

    void mediaStatusChanged(QMediaPlayer::MediaStatus status)
    {
        switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
            setStatus(AudioPlayerStatus::ReadyToPlay);
            break;
        case QMediaPlayer::InvalidMedia:
            m_error = m_player->errorString();
            setStatus(AudioPlayerStatus::Failed);
            break;
        case QMediaPlayer::EndOfMedia:
            deliverEnd();
            break;
        case QMediaPlayer::NoMedia:
        case QMediaPlayer::LoadingMedia:
        case QMediaPlayer::StalledMedia:
        case QMediaPlayer::BufferingMedia:
            break;
        }
    }

    void setStatus(AudioPlayerStatus status)
    {
        // A failure is reported once, whether Qt names it by status, by error or both.
        if (status == m_status && status == AudioPlayerStatus::Failed)
            return;
        m_status = status;
        deliverStatus(status);
    }

    QPointer<QMediaPlayer> m_player;
    QAudioOutput* m_output;
    AudioPlayerStatus m_status = AudioPlayerStatus::Unknown;
    QString m_error;
    quint64 m_generation = 0;
};

} // namespace

// A new player the caller owns, or null on a machine without audio output.
extern "C" Q_DECL_EXPORT AudioPlayer* mzr_create_audio_player()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    return new QtAudioPlayer;
}
