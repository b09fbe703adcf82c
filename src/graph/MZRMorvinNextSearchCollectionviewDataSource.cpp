/*
 * Fetches the hits of a search term and keeps the section header and footer in step with them.
 * loadMore() works with the term set beforehand; its answer updates the list, refreshes both
 * supplementary views and posts a notification with this object as sender. The views are
 * remembered weakly when the collection view asks for them and are filled at that moment, so an
 * answer that came earlier still shows. A generation number and a weakly held self pointer decide
 * whether an answer still counts.
 */
#include "MZRMorvinNextSearchCollectionviewDataSource.h"

#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRModelEnvironment.h"
#include "MZRMorvinNextSearchFooterView.h"
#include "MZRShopArticle.h"

#include "GVKTheming.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"

using platform::localizedString;
using platform::ui::CollectionView;

MZRMorvinNextSearchCollectionviewDataSource::MZRMorvinNextSearchCollectionviewDataSource()
    : m_self(std::make_shared<MZRMorvinNextSearchCollectionviewDataSource*>(this))
{
    setShouldReplaceData(true);
}

// Releasing m_self with the other members expires the weak pointers held by answers still out and
// by the footer's button, which then do nothing.
MZRMorvinNextSearchCollectionviewDataSource::~MZRMorvinNextSearchCollectionviewDataSource() = default;

void MZRMorvinNextSearchCollectionviewDataSource::loadMore()
{
    // A newer search makes every answer still out stale: two quick searches must not
    // end with the first term's hits under the second.
    const quint64 generation = ++m_searchGeneration;
    // Copied so that the usage event names the term that was asked for, even if setSearchTerm()
    // has been called since.
    const QString term = m_searchTerm;
    m_loading = true;
    std::weak_ptr<MZRMorvinNextSearchCollectionviewDataSource*> weakSelf = m_self;
    MZRBackendService::searchDovavurazuWithTerm(term, [weakSelf, generation, term](const MZRShopArticleList& articles,
                                                                                    const platform::Error& error) {
        const auto self = weakSelf.lock();
        // With searches 1 and 2 both out the counter is 2, so answer 1 is dropped here and
        // m_loading stays true until answer 2 arrives.
        if (!self || (*self)->m_searchGeneration != generation)
            return;
        MZRMorvinNextSearchCollectionviewDataSource& source = **self;
        source.m_loading = false;
        // An error of this domain counts as a search without a result, not as a failed request:
        // the list is replaced and the footer can show its no-results text.
        const bool blank = error && error.domain() == QLatin1String("kMZRArticleSearchErrorDomain");
        source.m_lastSearchFailed = error && !blank;
        // A request that failed leaves the hits of the last search standing; the screen
        // tells the user the catalogue could not be reached.
        if (!error || blank) {
            QVariantList items;
            for (const auto& article : articles)
                items.append(QVariant::fromValue(article));
            source.setDisplayData(items);
        }
        // Both read the display data, and the footer m_lastSearchFailed too, so they run after
        // these are set.
        source.updateHeader();
        source.updateFooter();
        // Blank terms and answers with an error are not logged; an answer without articles is
        // logged as failed.
        if (!term.isEmpty() && !error) {
            MZRModelEnvironment::logUsageEvent(
                QStringLiteral("Morvin Next Search %1").arg(articles.empty() ? QStringLiteral("failed") : QStringLiteral("successfull")),
                {{QStringLiteral("Query"), term}});
        }
        QVariantMap userInfo;
        if (error)
            userInfo.insert(MZRNotificationErrorKey, QVariant::fromValue(error));
        // Posted after a failure too, and last, so that observers find the list, the flags and the
        // views already up to date.
        platform::NotificationCenter::defaultCenter().post(MZRLoadMoreFinishedNotification,
                                                           static_cast<const void*>(&source), userInfo);
    });
}

// Does nothing until a header has been dequeued; an empty list blanks the title and leaves the
// view in place.
void MZRMorvinNextSearchCollectionviewDataSource::updateHeader()
{
    if (!m_headerView)
        return;
    m_headerView->titleLabel()->setText(displayData().isEmpty() ? QString()
                                                                : localizedString(QStringLiteral("morvin_next_search_results_header")));
}

void MZRMorvinNextSearchCollectionviewDataSource::updateFooter()
{
    if (!m_footerView)
        return;
    m_footerView->actionButton()->setTitle(localizedString(QStringLiteral("morvin_next_search_footer_results_button_title")));
    // Without hits for a failure, the toast has said why; the footer only offers the catalogue.
    if (isEmptyForAFailure())
        m_footerView->textLabel()->setText(QString());
    else
        m_footerView->textLabel()->setText(localizedString(displayData().isEmpty()
                                                               ? QStringLiteral("morvin_next_search_footer_no_results")
                                                               : QStringLiteral("morvin_next_search_footer_results")));
    m_footerView->setNeedsLayout();
}

void MZRMorvinNextSearchCollectionviewDataSource::startArticleSearch()
{
    if (m_sortimentSearchBlock)
        m_sortimentSearchBlock();
}

platform::ui::CollectionReusableView* MZRMorvinNextSearchCollectionviewDataSource::viewForSupplementaryElementOfKind(
    CollectionView& collectionView, const QString& kind, const platform::ui::IndexPath& indexPath)
{
    if (kind == CollectionView::elementKindSectionHeader) {
        auto* header = qobject_cast<MZRLabelCollectionHeaderView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, MZRLabelCollectionHeaderView::defaultReuseIdentifier(), indexPath));
        // Stored before updateHeader(), which works through this pointer; if the cast fails it
        // becomes null and later updates are skipped.
        m_headerView = header;
        if (header) {
            setFontClass(*header->titleLabel(), QStringLiteral("FLa"));
            updateHeader();
        }
        return header;
    }
    if (kind == CollectionView::elementKindSectionFooter) {
        auto* footer = qobject_cast<MZRMorvinNextSearchFooterView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, MZRMorvinNextSearchFooterView::defaultReuseIdentifier(), indexPath));
        m_footerView = footer;
        if (footer) {
            // The disconnect below names no receiver or slot, so it drops every connection to the
            // button's tapped signal, whoever made it.
            platform::ui::Button* button = footer->actionButton();
            // A reused footer must not run the block twice.
            QObject::disconnect(button, &platform::ui::Button::tapped, nullptr, nullptr);
            // The connection lives as long as the button, which may outlast this data source,
            // hence the weak pointer.
            std::weak_ptr<MZRMorvinNextSearchCollectionviewDataSource*> weakSelf = m_self;
            QObject::connect(button, &platform::ui::Button::tapped, button, [weakSelf] {
                if (const auto self = weakSelf.lock())
                    (*self)->startArticleSearch();
            });
            updateFooter();
        }
        return footer;
    }
    return nullptr;
}
