#pragma once

#include "foundation/Clock.h"
#include "ui/Color.h"
#include "ui/View.h"

#include <QPointer>

namespace platform::ui {

// Where the control reads the playing position while it plays.
class PlaybackProgressDataProvider {
public:
    virtual ~PlaybackProgressDataProvider() = default;
    // Seconds into the sample; not a number when nothing is loaded.
    virtual double currentTime() const = 0;
};

// A round play control: a border, a ring whose filled arc shows the current time of the
// duration, and a play or pause sign in the middle. While it plays it asks its data
// provider for the time on the platform clock's timer and repaints; not playing, the ring
// stays where it was last set.
class PlaybackProgressControl : public View {
    Q_OBJECT

public:
    static constexpr double kRefreshInterval = 0.1;

    explicit PlaybackProgressControl(const QRectF& frame = QRectF());
    ~PlaybackProgressControl() override;

    double duration() const { return m_duration; }
    void setDuration(double seconds);
    double currentTime() const { return m_currentTime; }
    // Not a number counts as 0.
    void setCurrentTime(double seconds);
    // The part of the duration played, 0 to 1.
    double progress() const;

    // Weak: the provider clears itself (setDataProvider(nullptr)) before it goes.
    PlaybackProgressDataProvider* dataProvider() const { return m_dataProvider; }
    void setDataProvider(PlaybackProgressDataProvider* provider) { m_dataProvider = provider; }

    bool isPlaying() const { return m_playing; }
    void setPlaying(bool playing);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // Colours; a clear colour draws nothing.
    void setProgressTintColor(const Color& color) { m_progressTint = color; update(); }
    void setTrackTintColor(const Color& color) { m_trackTint = color; update(); }
    void setIconTintColor(const Color& color, bool highlighted = false);
    void setBorderTintColor(const Color& color, bool highlighted = false);
    void setButtonTintColor(const Color& color) { m_buttonTint = color; update(); }
    void setDisabledProgressTintColor(const Color& color) { m_disabledProgressTint = color; update(); }
    Color progressTintColor() const { return m_progressTint; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; update(); }
    // The ring's thickness as a part of the radius.
    double progressTrackRatio() const { return m_trackRatio; }
    void setProgressTrackRatio(double ratio) { m_trackRatio = ratio; update(); }

    // Whether the refresh timer runs.
    bool isRefreshing() const { return m_timer != 0; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    bool drawsWithinBounds() const override { return true; }

private:
    void scheduleRefresh();
    void stopRefreshing();
    void refresh();

    double m_duration = 0;
    double m_currentTime = 0;
    PlaybackProgressDataProvider* m_dataProvider = nullptr;
    bool m_playing = false;
    bool m_highlighted = false;
    Color m_progressTint;
    Color m_trackTint;
    Color m_iconTint;
    Color m_iconTintHighlighted;
    Color m_borderTint;
    Color m_borderTintHighlighted;
    Color m_buttonTint;
    Color m_disabledProgressTint;
    double m_borderWidth = 1.0;
    double m_trackRatio = 0.25;
    Clock::TimerId m_timer = 0;
};

} // namespace platform::ui
