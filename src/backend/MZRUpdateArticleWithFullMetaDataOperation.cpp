/*
 * Wraps the backend service's callback-style article update as a queue operation: start() takes
 * the input article, hands it to the service and reports the end from the callback. One mutex
 * guards both article pointers, so the queue's thread and the owner may use them at the same time.
 */
#include "MZRUpdateArticleWithFullMetaDataOperation.h"

#include "MZRBackendService.h"

#include "foundation/Log.h"

#include <QPointer>

std::shared_ptr<MZRShopArticle> MZRUpdateArticleWithFullMetaDataOperation::listMetaDataArticle() const
{
    std::lock_guard lock(m_mutex);
    return m_listMetaDataArticle;
}

void MZRUpdateArticleWithFullMetaDataOperation::setListMetaDataArticle(std::shared_ptr<MZRShopArticle> article)
{
    std::lock_guard lock(m_mutex);
    m_listMetaDataArticle = std::move(article);
}

std::shared_ptr<MZRShopArticle> MZRUpdateArticleWithFullMetaDataOperation::fullMetaDataArticle() const
{
    std::lock_guard lock(m_mutex);
    return m_fullMetaDataArticle;
}

void MZRUpdateArticleWithFullMetaDataOperation::setFullMetaDataArticle(std::shared_ptr<MZRShopArticle> article)
{
    std::lock_guard lock(m_mutex);
    m_fullMetaDataArticle = std::move(article);
}

void MZRUpdateArticleWithFullMetaDataOperation::start()
{
    const auto article = listMetaDataArticle();
    if (isCancelled() || !article) {
        setExecuting(false);
        setFinished(true);
        return;
    }
    setExecuting(true);
    // A queue that let the operation go meanwhile gets nothing.
    QPointer<MZRUpdateArticleWithFullMetaDataOperation> self(this);
    MZRBackendService::updateArticleWithFullMetaData(article, [self](const std::shared_ptr<MZRShopArticle>& updated,
                                                                     const platform::Error& error, bool) {
        if (!self)
            return;
        // The result is stored before the operation reports its end, so whoever reacts to that
        // finds it. A failure finishes the operation too, and fullMetaDataArticle() then stays as
        // it was, null unless set before.
        if (updated)
            self->setFullMetaDataArticle(updated);
        else
            MZR_LOG_ERROR(error.localizedDescription());
        self->setExecuting(false);
        self->setFinished(true);
    });
}
