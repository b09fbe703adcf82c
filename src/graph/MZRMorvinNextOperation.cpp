/*
 * Runs one backend request as a queue operation: start() passes on the node's shop article, or
 * null without one, and the answer updates the flags before it hands tree and error to the
 * completion.
 */
#include "MZRMorvinNextOperation.h"

#include "MZRBackendService.h"
#include "MZRNextArticle.h"
#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"

#include <QPointer>

void MZRMorvinNextOperation::start()
{
    if (isCancelled()) {
        setExecuting(false);
        setFinished(true);
        return;
    }
    setExecuting(true);
    const auto article = m_node && m_node->article() ? m_node->article()->shopArticle() : nullptr;
    // A queue that let the operation go meanwhile gets nothing.
    QPointer<MZRMorvinNextOperation> self(this);
    MZRBackendService::morvinNextLinkedArticlesForArticle(
        article, kPage, kPageSize, [self](const std::shared_ptr<MZRNextTreeNode>& tree, const platform::Error& error) {
            if (!self)
                return;
            self->setExecuting(false);
            self->setFinished(true);
            // Tested again because the flag changes above can end the operation's life.
            if (self && !self->isCancelled() && self->m_completion)
                self->m_completion(tree, error);
        });
}
