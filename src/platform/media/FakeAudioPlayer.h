/*
 * Keeps a player's state in plain fields: the AudioPlayer calls change them, and the send methods
 * change them and then run the handlers before returning. State is set ahead of each delivery, so
 * a handler that asks the player sees the new values. An empty URL means no item, and then
 * isPlaying() is false and currentTime() is not a number.
 */
#pragma once

#include "AudioPlayer.h"

namespace platform::media {

// A player that tests drive: it loads and plays nothing, keeps what it was told, and
// reports a status or an end only when the test sends one.
class FakeAudioPlayer final : public AudioPlayer {
public:
    void replaceCurrentItem(const QUrl& url) override
    {
        m_url = url;
        m_position = url.isEmpty() ? notANumber() : 0;
        m_status = AudioPlayerStatus::Unknown;
        m_error.clear();
        // Playing carries over to a new item, but an empty URL ends it.
        m_playing = m_playing && !url.isEmpty();
        ++m_replaceCount;
    }
    QUrl currentItemURL() const override { return m_url; }
    void play() override
    {
        m_playing = !m_url.isEmpty();
        ++m_playCount;
    }
    void pause() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    AudioPlayerStatus status() const override { return m_status; }
    QString errorString() const override { return m_error; }
    double currentTime() const override { return m_url.isEmpty() ? notANumber() : m_position; }
    // The last length stays stored but hidden: after sendReady(12.5) and a new item this gives 0
    // until the next sendReady.
    double duration() const override { return m_status == AudioPlayerStatus::ReadyToPlay ? m_duration : 0; }
    void seekToStart() override
    {
        if (!m_url.isEmpty())
            m_position = 0;
    }

    // What a real item would report.
    void sendReady(double duration)
    {
        m_duration = duration;
        m_status = AudioPlayerStatus::ReadyToPlay;
        deliverStatus(m_status);
    }
    void sendFailure(const QString& error)
    {
        m_status = AudioPlayerStatus::Failed;
        m_error = error;
        m_playing = false;
        deliverStatus(m_status);
    }
    void sendEnd()
    {
        // Cleared first, so that a handler calling play() leaves the player playing.
        m_playing = false;
        deliverEnd();
    }
    void setPosition(double seconds) { m_position = seconds; }
    int replaceCount() const { return m_replaceCount; }
    int playCount() const { return m_playCount; }

private:
    QUrl m_url;
    double m_position = notANumber();
    double m_duration = 0;
    AudioPlayerStatus m_status = AudioPlayerStatus::Unknown;
    QString m_error;
    bool m_playing = false;
    int m_replaceCount = 0;
    int m_playCount = 0;
};

} // namespace platform::media
