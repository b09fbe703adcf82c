/*
 * Pairs a button title with the work it starts and hands that work its completion.
 */
#include "GVKFloatingAlertAction.h"

GVKFloatingAlertAction::GVKFloatingAlertAction(const QString& title, ActionBlock actionBlock)
    : m_title(title)
    , m_actionBlock(std::move(actionBlock))
{
}

std::shared_ptr<GVKFloatingAlertAction> GVKFloatingAlertAction::create(const QString& title, ActionBlock actionBlock)
{
    return std::make_shared<GVKFloatingAlertAction>(title, std::move(actionBlock));
}

void GVKFloatingAlertAction::executeWithCompletion(Completion completion) const
{
    // Calling an empty std::function throws, so an action without work returns quietly.
    if (m_actionBlock)
        m_actionBlock(std::move(completion));
}
