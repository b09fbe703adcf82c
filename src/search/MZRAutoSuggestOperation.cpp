/*
 * Runs one suggestion request as an operation that stays executing until the backend answers.
 */
#include "MZRAutoSuggestOperation.h"

#include "MZRBackendService.h"

#include <QPointer>

void MZRAutoSuggestOperation::start()
{
    if (isCancelled()) {
        setExecuting(false);
        setFinished(true);
        return;
    }
    setExecuting(true);
    QPointer<MZRAutoSuggestOperation> self(this);
    MZRBackendService::searchAutoSuggestResultsWithSearchTerm(
        m_searchTerm, [self](const QList<QVariantMap>& suggestions, const platform::Error&) {
            // The answer may come after the operation has been deleted.
            if (!self)
                return;
            // Finished is reported before the block runs, and for a cancelled operation too.
            self->setExecuting(false);
            self->setFinished(true);
            if (!self->isCancelled() && self->m_finishBlock)
                self->m_finishBlock(suggestions);
        });
}
