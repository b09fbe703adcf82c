/*
 * Shows one audio sample as a row with number, name and length, and a playback control that stands
 * in for the number while the sample plays or is paused. prepareWithObject fills in the track,
 * setState swaps number and control, and layoutSubviews gives those two the same place. Filling in
 * a track leaves the state alone, so a reused row keeps its former one until setState is called.
 */
#include "MZRAudioSampleTableViewCell.h"

#include "GVKTheming.h"
#include "MZRAudioTrack.h"

#include "ui/Label.h"
#include "ui/PlaybackProgressControl.h"

using platform::ui::Color;
using platform::ui::Label;

namespace {
constexpr double kInset = 10;
constexpr double kNumberWidth = 30;
constexpr double kLengthWidth = 60;
} // namespace

MZRAudioSampleTableViewCell::MZRAudioSampleTableViewCell(const QString& reuseIdentifier)
    : MZRBaseTableViewCell(Style::Default, reuseIdentifier)
{
    m_trackNumberLabel = new Label;
    m_trackNameLabel = new Label;
    m_lengthLabel = new Label;
    setFontClass(*m_trackNumberLabel, QStringLiteral("FB1"));
    setFontClass(*m_trackNameLabel, QStringLiteral("FB1"));
    setFontClass(*m_lengthLabel, QStringLiteral("FB1"));
    m_trackNumberLabel->setTextAlignment(Label::TextAlignment::Center);
    m_lengthLabel->setTextAlignment(Label::TextAlignment::Right);
    m_playerControl = new platform::ui::PlaybackProgressControl;
    for (platform::ui::View* view : std::initializer_list<platform::ui::View*>{m_trackNumberLabel, m_trackNameLabel, m_lengthLabel, m_playerControl})
        contentView()->addSubview(view);
    setupPlayerControl();
}

// Progress, icon and border share one colour and the remaining parts are clear, so the row's
// background shows through the control. It starts hidden, as in the stopped state, leaving the
// number to be seen.
void MZRAudioSampleTableViewCell::setupPlayerControl()
{
    const Color tint = gvk_colorWithName(QStringLiteral("CL3"));
    m_playerControl->setProgressTintColor(tint);
    m_playerControl->setIconTintColor(tint);
    m_playerControl->setIconTintColor(tint, true);
    m_playerControl->setBorderTintColor(tint);
    m_playerControl->setBorderTintColor(tint, true);
    m_playerControl->setTrackTintColor(Color::clearColor());
    m_playerControl->setButtonTintColor(Color::clearColor());
    m_playerControl->setDisabledProgressTintColor(Color::clearColor());
    m_playerControl->setProgressTrackRatio(0.25);
    m_playerControl->setBorderWidth(1.0);
    m_playerControl->setBackgroundColor(Color::clearColor());
    m_playerControl->setHidden(true);
}

void MZRAudioSampleTableViewCell::prepareWithObject(const QVariant& object)
{
    // A variant holding another type gives a null pointer here, and the row then keeps what it
    // showed before.
    const auto track = object.value<std::shared_ptr<MZRAudioTrack>>();
    if (!track)
        return;
    m_audioTrack = track;
    setBackgroundColor(Color::clearColor());
    // A track without a sample reads as the header's quieter text; a reused row gets its
    // own font back for a track with one.
    const QString font = track->sampleURL().isEmpty() ? QStringLiteral("FCt") : QStringLiteral("FB1");
    for (Label* label : {m_trackNameLabel, m_trackNumberLabel, m_lengthLabel})
        setFontClass(*label, font);
    m_trackNameLabel->setText(track->title());
    m_lengthLabel->setText(track->trackLength());
    // Only the exact text "0" hides the length. The flag is set both ways, so a reused row shows
    // its label again for a track with a length.
    m_lengthLabel->setHidden(track->trackLength() == QLatin1String("0"));
    m_trackNumberLabel->setText(QString::number(track->trackNumber().toLongLong()));
    setNeedsLayout();
}

// An unknown state is stored but leaves the views as they are. No case sets a data provider, so
// the caller has to supply one for playback.
void MZRAudioSampleTableViewCell::setState(uint state)
{
    m_state = state;
    switch (state) {
    case Stopped:
        m_playerControl->setHidden(true);
        // Lets go of the provider, so a row stopped and then reused does not show the time of its
        // former sample.
        m_playerControl->setDataProvider(nullptr);
        m_playerControl->setPlaying(false);
        m_trackNumberLabel->setHidden(false);
        break;
    case Paused:
        m_playerControl->setHidden(false);
        // A row may become paused without having followed the playback, so the position is fetched
        // once from the provider. With none, the control keeps the time it had.
        if (m_playerControl->dataProvider())
            m_playerControl->setCurrentTime(m_playerControl->dataProvider()->currentTime());
        m_playerControl->setPlaying(false);
        m_trackNumberLabel->setHidden(true);
        break;
    case Playing:
        m_playerControl->setHidden(false);
        m_playerControl->setPlaying(true);
        m_trackNumberLabel->setHidden(true);
        break;
    default:
        break;
    }
}

void MZRAudioSampleTableViewCell::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    m_trackNumberLabel->setFrame(QRectF(kInset, 0, kNumberWidth, area.height()));
    // The control is a square with 4 points free above and below in a low row, and no wider than
    // the number. A row 44 high gives a side of 30 at (10, 7); one 30 high gives 22 at (14, 4).
    const double side = std::min(kNumberWidth, area.height() - 8);
    m_playerControl->setFrame(QRectF(kInset + (kNumberWidth - side) / 2, (area.height() - side) / 2, side, side));
    const double lengthLeft = area.width() - kInset - kLengthWidth;
    m_lengthLabel->setFrame(QRectF(lengthLeft, 0, kLengthWidth, area.height()));
    const double nameLeft = kInset + kNumberWidth + kInset;
    // The name takes what the fixed parts leave: in a row 320 wide the length starts at 250 and
    // the name at 50, so its width is 250 - 50 - 10 = 190. At 110 wide the sum would be -20, and
    // the name gets 0.
    m_trackNameLabel->setFrame(QRectF(nameLeft, 0, std::max(0.0, lengthLeft - nameLeft - kInset), area.height()));
}
