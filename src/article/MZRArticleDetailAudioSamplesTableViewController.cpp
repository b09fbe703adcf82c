/*
 * Shows sample tracks in a table and plays one at a time through a single player made on first
 * use. A tap goes through didSelectRowAtIndexPath to playAudioSample, and the player answers later
 * through its status and end handlers. m_currentTrack and m_currentCell say what is loaded and
 * which row shows it; stop() clears both and is the common end for a finished or failed sample, a
 * new article, a covered or left page and an app in the background.
 */
#include "MZRArticleDetailAudioSamplesTableViewController.h"

#include "MZRAudioSampleTableViewCell.h"
#include "MZRAudioSamplesSectionHeaderView.h"
#include "MZRAudioTrack.h"
#include "MZRConfiguration.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"
#include "MZRViewAdditions.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/ApplicationLifecycle.h"
#include "media/SystemAudioPlayer.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <cmath>

using platform::media::AudioPlayer;
using platform::media::AudioPlayerStatus;

namespace {

// One maker shared by all lists, created on first use. It starts out null, which makes avPlayer()
// fall back to the system's player.
MZRArticleDetailAudioSamplesTableViewController::PlayerMaker& playerMaker()
{
    static MZRArticleDetailAudioSamplesTableViewController::PlayerMaker maker;
    return maker;
}

const QString kCellIdentifier = QStringLiteral("MZRAudioSampleTableViewCell");

} // namespace

// A new maker affects only lists that have not asked for their player yet, since avPlayer() asks
// once and keeps the answer.
void MZRArticleDetailAudioSamplesTableViewController::setPlayerMaker(PlayerMaker maker) { playerMaker() = std::move(maker); }

MZRArticleDetailAudioSamplesTableViewController::MZRArticleDetailAudioSamplesTableViewController(QObject* parent)
    : platform::ui::TableViewController(platform::ui::TableView::Style::Plain, parent)
{
}

MZRArticleDetailAudioSamplesTableViewController::~MZRArticleDetailAudioSamplesTableViewController()
{
    // The observer's lambda holds a bare this, so it has to be gone before the list is. The
    // player's handlers are cleared while the player still exists; it is destroyed with the
    // members after this body.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_player) {
        m_player->setStatusHandler({});
        m_player->setEndHandler({});
    }
    // The row can outlive the list or go before it. The QPointer turns null in the second case, so
    // only a living cell is reset.
    if (m_currentCell)
        m_currentCell->setState(MZRAudioSampleTableViewCell::Stopped);
}

void MZRArticleDetailAudioSamplesTableViewController::viewDidLoad()
{
    platform::ui::TableViewController::viewDidLoad();
    platform::ui::TableView* table = tableView();
    table->registerCellClass<MZRAudioSampleTableViewCell>(kCellIdentifier);
    m_dataSource.setCellReuseIdentifier(kCellIdentifier);
    table->setDataSource(&m_dataSource);
    table->setDelegate(this);
    table->setRowHeight(MZRAudioSampleTableViewCell::kRowHeight);
    table->setBackgroundColor(platform::ui::Color::clearColor());
    // The table does not scroll by itself, so rows outside its frame cannot be reached:
    // resizeTableView() gives it the full height of its content.
    table->setScrollEnabled(false);
    // A screen presented over the page (the cover's pictures, the reading sample) covers
    // it without the page disappearing: the sample stops as when the page is left.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::ui::ViewControllerDidPresentNotification, [this](const platform::Notification& notification) {
            if (!m_currentTrack && !m_currentCell)
                return;
            // The presenter may be this list or a controller that contains it, so the walk goes up
            // through the parents. A sender outside this chain leaves the sample playing.
            for (const platform::ui::ViewController* screen = this; screen; screen = screen->parentViewController()) {
                if (screen == notification.sender) {
                    // Only a presented screen that covers its presenter stops the sample; one that
                    // leaves the page in view lets it play on.
                    if (screen->presentedViewController() && screen->presentedViewController()->coversPresenter())
                        stop();
                    return;
                }
            }
        });
    // A hidden app plays nothing: the sample stops as when the page is left.
    connect(&platform::ui::ApplicationLifecycle::shared(), &platform::ui::ApplicationLifecycle::didEnterBackground, this,
            [this] { stop(); });
}

void MZRArticleDetailAudioSamplesTableViewController::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // Another article's sample must not play on under the new list.
    if (m_currentTrack || m_currentCell)
        stop();
    m_article = article;
    QVariantList sections;
    // A null article leaves the sections empty, so the reload clears the table.
    if (article) {
        for (const auto& group : article->groupedAudioTracks()) {
            QVariantList rows;
            for (const auto& track : group)
                rows.append(QVariant::fromValue(track));
            sections.append(QVariant(rows));
        }
    }
    m_dataSource.setDisplayData(sections);
    tableView()->reloadData();
}

double MZRArticleDetailAudioSamplesTableViewController::height()
{
    double rows = 0;
    // The + 1 is the section's header. Two sections with 3 and 5 tracks count as 4 + 6 = 10 rows.
    // This holds only while headers are one row high and footers have no height, as the delegate
    // methods below report.
    for (const QVariant& section : m_dataSource.displayData())
        rows += double(section.toList().size()) + 1;
    return rows * tableView()->rowHeight();
}

void MZRArticleDetailAudioSamplesTableViewController::resizeTableView()
{
    // Position and width stay, only the height follows the data. Call it after setupWithArticle(),
    // which fills the data source that height() counts.
    const QRectF frame = tableView()->frame();
    tableView()->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), height())));
}

double MZRArticleDetailAudioSamplesTableViewController::currentTime() const
{
    return m_player ? m_player->currentTime() : AudioPlayer::notANumber();
}

platform::media::AudioPlayer* MZRArticleDetailAudioSamplesTableViewController::avPlayer()
{
    if (!m_playerMade) {
        // Set before the maker runs, so a maker that gives no player is not asked again; each
        // later attempt to play a sample then ends in sampleFailed().
        m_playerMade = true;
        m_player = playerMaker() ? playerMaker()() : platform::media::makeSystemAudioPlayer();
        if (m_player) {
            // The handlers hold a guarded pointer instead of a bare this, so a call that comes
            // after the list is destroyed does nothing.
            QPointer<MZRArticleDetailAudioSamplesTableViewController> guard(this);
            m_player->setStatusHandler([guard](AudioPlayerStatus status) {
                if (guard)
                    guard->playerStatusChanged(status);
            });
            m_player->setEndHandler([guard] {
                if (guard)
                    guard->playerItemDidReachEnd();
            });
        }
    }
    return m_player.get();
}

void MZRArticleDetailAudioSamplesTableViewController::playerStatusChanged(AudioPlayerStatus status)
{
    switch (status) {
    case AudioPlayerStatus::Failed:
        // m_player can be used without a test here: this method is called only from the handler
        // that avPlayer() sets on an existing player.
        sampleFailed(m_player->errorString());
        break;
    case AudioPlayerStatus::ReadyToPlay:
        MZR_LOG(QStringLiteral("Ready to play"));
        // Without a current track the sample was stopped before it got ready, and it must not
        // start now.
        if (m_currentTrack) {
            updatePlayerDuration();
            // The player says so once loaded and again once buffered: a sample paused
            // meanwhile stays paused, as its row shows.
            if (!m_currentCell || m_currentCell->state() == MZRAudioSampleTableViewCell::Playing)
                m_player->play();
        }
        break;
    case AudioPlayerStatus::Unknown:
        MZR_LOG(QStringLiteral("Audio player unknown"));
        break;
    }
}

void MZRArticleDetailAudioSamplesTableViewController::sampleFailed(const QString& reason)
{
    MZR_LOG_ERROR(QStringLiteral("Audio sample failed: %1").arg(reason));
    // Stopped, not current: a second tap on the row tries the sample again.
    stop();
    MZRToastView::presentAlertToastWithTitle(platform::localizedString(QStringLiteral("audio_sample_error")));
}

QUrl MZRArticleDetailAudioSamplesTableViewController::sampleURLForAudioSample(const std::shared_ptr<MZRAudioTrack>& track)
{
    // A null track gives an empty URL. An address that is already https, or has another scheme, is
    // returned unchanged.
    if (!track)
        return {};
    QUrl url = track->sampleURL();
    // The scheme alone: an "http:" inside the query belongs to a value.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !MZRConfiguration::isLocalBackendAddress(url))
        url.setScheme(QStringLiteral("https"));
    return url;
}

void MZRArticleDetailAudioSamplesTableViewController::playAudioSample(const std::shared_ptr<MZRAudioTrack>& track)
{
    // A track without a sample address returns before the player is made or touched, and
    // m_currentTrack stays as it was.
    if (!track || track->sampleURL().isEmpty())
        return;
    AudioPlayer* player = avPlayer();
    if (!player) {
        sampleFailed(QStringLiteral("no audio output"));
        return;
    }
    // Replacing the source starts the sample at 0, also when it played before.
    player->replaceCurrentItem(sampleURLForAudioSample(track));
    player->play();
    m_currentTrack = track;
    // The row must be in m_currentCell before this method is called, as didSelectRowAtIndexPath
    // does. Without one the sample plays and no row shows it.
    if (m_currentCell)
        m_currentCell->setState(MZRAudioSampleTableViewCell::Playing);
}

void MZRArticleDetailAudioSamplesTableViewController::pause()
{
    // The loaded item, the track and the cell are all kept, so a second tap on the row can resume
    // where the sample paused.
    if (m_player)
        m_player->pause();
    if (m_currentCell)
        m_currentCell->setState(MZRAudioSampleTableViewCell::Paused);
}

void MZRArticleDetailAudioSamplesTableViewController::stop()
{
    // May be called with nothing playing. The order matters: the seek depends on m_currentTrack
    // and the row's reset on m_currentCell, so both are cleared last. The empty URL unloads the
    // sample.
    if (m_player) {
        if (m_currentTrack)
            m_player->seekToStart();
        m_player->replaceCurrentItem(QUrl());
    }
    if (m_currentCell)
        m_currentCell->setState(MZRAudioSampleTableViewCell::Stopped);
    m_currentTrack.reset();
    m_currentCell = nullptr;
}

void MZRArticleDetailAudioSamplesTableViewController::updatePlayerDuration()
{
    // Runs once right after the tap and again when the player is ready. A length that is still
    // unknown, infinite or zero shows as 30 seconds; if the player then reports 42.5, the second
    // call replaces the 30.
    double duration = m_player && !m_player->currentItemURL().isEmpty() ? m_player->duration() : 0;
    if (!std::isfinite(duration) || duration <= 0)
        duration = kDefaultDuration;
    if (m_currentCell)
        m_currentCell->playerControl()->setDuration(duration);
}

void MZRArticleDetailAudioSamplesTableViewController::playerItemDidReachEnd() { stop(); }

void MZRArticleDetailAudioSamplesTableViewController::viewWillDisappear(bool animated)
{
    platform::ui::TableViewController::viewWillDisappear(animated);
    stop();
}

platform::ui::View* MZRArticleDetailAudioSamplesTableViewController::viewForHeaderInSection(platform::ui::TableView& tableView,
                                                                                            qsizetype section)
{
    auto* header = new MZRAudioSamplesSectionHeaderView(QRectF(0, 0, tableView.bounds().width(), tableView.rowHeight()));
    header->setAutoresizingMask(platform::ui::View::FlexibleWidth);
    // The first header has nothing above it in the table to be separated from.
    header->setTopSeparatorHidden(section == 0);
    // A single section needs no number, so its label is left as the header view made it. With
    // several, section index 1 of an MC article ends in "(MC 2)"; other media use the localized
    // word for a disk.
    if (m_dataSource.displayData().size() > 1) {
        const QString medium = m_article && m_article->medium() == kMediumTypeMC
                                   ? kMediumTypeMC
                                   : platform::localizedString(QStringLiteral("article_detail_disk"));
        header->nameLabel()->setText(QStringLiteral("%1 (%2 %3)")
                                         .arg(platform::localizedString(QStringLiteral("audio_samples_header_name")), medium)
                                         .arg(section + 1));
    }
    return header;
}

std::optional<double> MZRArticleDetailAudioSamplesTableViewController::heightForHeaderInSection(platform::ui::TableView& tableView,
                                                                                                qsizetype)
{
    // height() counts a header as one row, so another value here would make the table's frame too
    // short or too tall.
    return tableView.rowHeight();
}

std::optional<double> MZRArticleDetailAudioSamplesTableViewController::heightForFooterInSection(platform::ui::TableView&, qsizetype)
{
    // An explicit zero, not an empty optional, because height() leaves no room for footers.
    return 0.0;
}

void MZRArticleDetailAudioSamplesTableViewController::willDisplayCell(platform::ui::TableView&, platform::ui::TableViewCell& cell,
                                                                      const platform::ui::IndexPath&)
{
    mzr_setInsets(cell, QMarginsF());
}

void MZRArticleDetailAudioSamplesTableViewController::didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                                              const platform::ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The cast gives null when the table has no cell for the row or one of another class; the tap
    // then changes nothing.
    auto* cell = qobject_cast<MZRAudioSampleTableViewCell*>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell)
        return;
    // Compares the track objects, not their contents. The null test comes first because a cell
    // without a track would otherwise equal an empty m_currentTrack and count as the current row.
    if (cell->audioTrack() && cell->audioTrack() == m_currentTrack) {
        if (m_player && m_player->isPlaying()) {
            pause();
        } else {
            // A paused sample goes on from its position, since the item is still loaded and is not
            // replaced.
            if (m_player)
                m_player->play();
            cell->setState(MZRAudioSampleTableViewCell::Playing);
        }
        return;
    }
    // Has to come before m_currentCell changes: stop() resets the row stored there, and the old
    // row would otherwise keep showing its sample as playing.
    if (m_currentTrack || m_currentCell)
        stop();
    m_currentCell = cell;
    cell->playerControl()->setDataProvider(this);
    // If no player can be made, this call has already stopped and cleared m_currentCell on return,
    // and updatePlayerDuration() then finds no row to change.
    playAudioSample(cell->audioTrack());
    updatePlayerDuration();
}
