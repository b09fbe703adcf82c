#pragma once

#include "MZRBaseTableViewCell.h"

#include <memory>

class MZRAudioTrack;

namespace platform::ui {
class Label;
class PlaybackProgressControl;
} // namespace platform::ui

// One track of an audio article: number, title and length, and over the number the
// round play control while its sample is loaded.
class MZRAudioSampleTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    enum State : uint { Stopped = 0, Paused = 1, Playing = 2 };
    static constexpr double kRowHeight = 44;

    explicit MZRAudioSampleTableViewCell(const QString& reuseIdentifier = QString());

    // Acts only for an MZRAudioTrack.
    void prepareWithObject(const QVariant& object) override;

    uint state() const { return m_state; }
    // Stopped hides the control and shows the number, paused freezes the ring at the
    // player's time, playing runs it; any other value is only kept.
    void setState(uint state);
    const std::shared_ptr<MZRAudioTrack>& audioTrack() const { return m_audioTrack; }

    platform::ui::PlaybackProgressControl* playerControl() const { return m_playerControl; }
    platform::ui::Label* trackNameLabel() const { return m_trackNameLabel; }
    platform::ui::Label* trackNumberLabel() const { return m_trackNumberLabel; }
    platform::ui::Label* lengthLabel() const { return m_lengthLabel; }

    void layoutSubviews() override;

private:
    void setupPlayerControl();

    uint m_state = Stopped;
    std::shared_ptr<MZRAudioTrack> m_audioTrack;
    platform::ui::PlaybackProgressControl* m_playerControl = nullptr;
    platform::ui::Label* m_trackNameLabel = nullptr;
    platform::ui::Label* m_trackNumberLabel = nullptr;
    platform::ui::Label* m_lengthLabel = nullptr;
};
