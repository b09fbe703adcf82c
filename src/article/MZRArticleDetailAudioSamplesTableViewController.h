#pragma once

#include "MZRAudioSampleTableViewCell.h"
#include "MZRNestedArrayTableViewDataSource.h"

#include "media/AudioPlayer.h"
#include "ui/PlaybackProgressControl.h"
#include "ui/TableViewController.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class MZRAudioTrack;
class MZRShopArticle;

// The tracks of an audio article, one section per medium, each row playing its track's
// sample. The list owns one player; only one sample plays at a time, and playback stops
// when the page goes, when the sample ends or when another row is chosen.
class MZRArticleDetailAudioSamplesTableViewController : public platform::ui::TableViewController,
                                                         public platform::ui::PlaybackProgressDataProvider {
    Q_OBJECT

public:
    static inline const QString kMediumTypeMC = QStringLiteral("MC");
    // Used while the player does not know a sample's length yet.
    static constexpr double kDefaultDuration = 30.0;

    using PlayerMaker = std::function<std::unique_ptr<platform::media::AudioPlayer>()>;
    // Where the list gets its player; null restores the system's player. A maker may give
    // no player (a machine without audio output).
    static void setPlayerMaker(PlayerMaker maker);

    explicit MZRArticleDetailAudioSamplesTableViewController(QObject* parent = nullptr);
    ~MZRArticleDetailAudioSamplesTableViewController() override;

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article);
    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    MZRNestedArrayTableViewDataSource& dataSource() { return m_dataSource; }

    // Every section's tracks plus its header, one row height each.
    double height();
    void resizeTableView();

    // Seconds into the loaded sample; not a number without one.
    double currentTime() const override;

    void playAudioSample(const std::shared_ptr<MZRAudioTrack>& track);
    // The address a track's sample is fetched from: https for an http sample, except the
    // local backend's own address in developer builds, which speaks plain http.
    static QUrl sampleURLForAudioSample(const std::shared_ptr<MZRAudioTrack>& track);
    void pause();
    void stop();
    void updatePlayerDuration();
    void playerItemDidReachEnd();

    const std::shared_ptr<MZRAudioTrack>& currentlyPlayingAudioTrack() const { return m_currentTrack; }
    MZRAudioSampleTableViewCell* currentlyPlayingAudioSampleCell() const { return m_currentCell.data(); }
    // Null until the first sample is played, and where no player can be made.
    platform::media::AudioPlayer* player() const { return m_player.get(); }

    // Table delegate.
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    platform::media::AudioPlayer* avPlayer();
    void playerStatusChanged(platform::media::AudioPlayerStatus status);
    // The sample cannot play: its row shows stopped, the log and a toast say why.
    void sampleFailed(const QString& reason);

    MZRNestedArrayTableViewDataSource m_dataSource;
    std::shared_ptr<MZRShopArticle> m_article;
    std::unique_ptr<platform::media::AudioPlayer> m_player;
    bool m_playerMade = false;
    std::shared_ptr<MZRAudioTrack> m_currentTrack;
    QPointer<MZRAudioSampleTableViewCell> m_currentCell;
};
