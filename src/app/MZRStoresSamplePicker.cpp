/*
 * Presents the store picker for one article on the first appearance, with this screen as its
 * delegate. The article is fetched first, the picker's reload callbacks then show when its regions
 * are there, and the end of loading is reported once no request is running.
 */
#include "MZRStoresSamplePicker.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBackendService.h"
#include "MZRRequestsSettled.h"
#include "MZRShopArticle.h"
#include "MZRStoreSelectionDataSource.h"

#include "foundation/Log.h"

MZRStoresSamplePicker::MZRStoresSamplePicker(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Store picker"));
}

// Spaces around the variable's value are dropped, so a blank value gives 1001 just as an unset one
// does.
QString MZRStoresSamplePicker::articleId()
{
    const QString fromEnvironment = qEnvironmentVariable("MZR_SAMPLE_ARTICLE_ID").trimmed();
    return fromEnvironment.isEmpty() ? QStringLiteral("1001") : fromEnvironment;
}

void MZRStoresSamplePicker::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    if (m_presented)
        return;
    m_presented = true;
    QPointer<MZRStoresSamplePicker> self(this);
    MZRBackendService::listMetaDataOfArticlesWithIDs(
        {articleId()}, [self](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
            if (!self)
                return;
            // A failed or empty answer is only logged; the picker is then presented with a null
            // article.
            if (error || articles.empty()) {
                MZR_LOG_WARNING(QStringLiteral("Article %1 did not load; the picker opens without one.").arg(articleId()));
            }
            const auto article = articles.empty() ? nullptr : articles.front();
            self->m_picker = MZRStoreSelectionTableViewController::presentForArticle(*self, article, self.data());
        });
}

void MZRStoresSamplePicker::didSelectStore(MZRStoreSelectionTableViewController&, const std::shared_ptr<MZRStoreInfo>& store)
{
    MZRArchivedUserSettings().setSelectedTemporaryStore(store);
}

// Reloads arrive repeatedly while the picker fills. They count only when they come from this
// picker, it is no longer loading and the regions section has rows.
void MZRStoresSamplePicker::tableViewControllerDidReloadData(MZRBaseTableViewController& controller)
{
    // Without a position source the nearby stores fail after the time-out; the regions show anyway.
    if (m_loading && &controller == m_picker.data() && !m_picker->isLoading()
        && m_picker->storeSelectionDataSource()->numberOfRowsOfSection(MZRStoreSelectionTableViewController::RegionsSection) > 0)
        finishWhenSettled();
}

void MZRStoresSamplePicker::finishWhenSettled()
{
    // Further reloads may arrive during the wait; the flag keeps them from starting a second one.
    if (m_waiting)
        return;
    m_waiting = true;
    // The rows' availability checks start as the rows show; the picture waits for their answers.
    mzr_whenRequestsHaveSettled(this, [this] {
        m_waiting = false;
        finish();
    });
}

void MZRStoresSamplePicker::finish()
{
    m_loading = false;
    firstLoadDidFinish();
}
