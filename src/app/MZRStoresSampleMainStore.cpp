/*
 * Shows the store locator with a main store and reports the first load as finished, either on the
 * next main queue turn or when the store request answers.
 */
#include "MZRStoresSampleMainStore.h"

#include "MZRBackendService.h"
#include "MZRStoreInfo.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"

#include <QPointer>

MZRStoresSampleMainStore::MZRStoresSampleMainStore(QObject* parent) : MZRStoreLocatorViewController(parent) {}

void MZRStoresSampleMainStore::viewDidLoad()
{
    MZRStoreLocatorViewController::viewDidLoad();
    setTitle(platform::localizedString(QStringLiteral("tab_title_store_locator")));
    if (MZRStoreInfo::mainStore()) {
        // Deferred so that the report does not come while `viewDidLoad` is still running.
        platform::dispatchMainAsync([self = QPointer(this)] {
            if (self)
                self->finish();
        });
        return;
    }
    QPointer<MZRStoresSampleMainStore> self(this);
    MZRBackendService::storeInformationForStoreId(QStringLiteral("4711"), [self](const std::shared_ptr<MZRStoreInfo>& store,
                                                                               const platform::Error&) {
        // The store is kept even if the screen has gone. Without a store, loading still ends.
        if (store)
            MZRBackendService::setMainStoreAndNotify(store);
        if (self)
            self->finish();
    });
}

void MZRStoresSampleMainStore::finish()
{
    m_loading = false;
    firstLoadDidFinish();
}
