#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <limits>

namespace platform::media {

enum class AudioPlayerStatus {
    Unknown,     // nothing loaded yet, or still loading
    ReadyToPlay, // the current item has loaded
    Failed,      // the current item cannot be played; errorString() says why
};

// One audio player with at most one current item, played from a URL. Handlers run on the
// main thread, never inside the call that caused them. The system's player lives in a
// module (makeSystemAudioPlayer), so only header code of ours crosses.
class AudioPlayer {
public:
    using StatusHandler = std::function<void(AudioPlayerStatus status)>;
    using EndHandler = std::function<void()>;

    virtual ~AudioPlayer() = default;

    // The new current item; an empty URL leaves the player without one. The status goes
    // back to unknown until the item has loaded or failed.
    virtual void replaceCurrentItem(const QUrl& url) = 0;
    virtual QUrl currentItemURL() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Whether it plays now (a rate other than 0).
    virtual bool isPlaying() const = 0;
    virtual AudioPlayerStatus status() const = 0;
    virtual QString errorString() const = 0;
    // Seconds into the current item; not a number without one.
    virtual double currentTime() const = 0;
    // Seconds of the current item; 0 or not a number while unknown.
    virtual double duration() const = 0;
    virtual void seekToStart() = 0;

    void setStatusHandler(StatusHandler handler) { m_statusHandler = std::move(handler); }
    // The current item has played to its end.
    void setEndHandler(EndHandler handler) { m_endHandler = std::move(handler); }

    static constexpr double notANumber() { return std::numeric_limits<double>::quiet_NaN(); }

protected:
    void deliverStatus(AudioPlayerStatus status)
    {
        if (m_statusHandler)
            m_statusHandler(status);
    }
    void deliverEnd()
    {
        if (m_endHandler)
            m_endHandler();
    }

private:
    StatusHandler m_statusHandler;
    EndHandler m_endHandler;
};

} // namespace platform::media
