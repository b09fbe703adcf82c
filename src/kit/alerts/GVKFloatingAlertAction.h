#pragma once

#include <QString>

#include <functional>
#include <memory>

// One button of a floating alert and the work it starts. The work gets a completion to
// call when it is done; only then does the alerts controller report the action as
// executed. Shared by pointer: a copied alert holds the very same actions.
class GVKFloatingAlertAction {
public:
    using Completion = std::function<void()>;
    using ActionBlock = std::function<void(Completion)>;

    GVKFloatingAlertAction(const QString& title, ActionBlock actionBlock);
    static std::shared_ptr<GVKFloatingAlertAction> create(const QString& title, ActionBlock actionBlock);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const ActionBlock& actionBlock() const { return m_actionBlock; }
    void setActionBlock(ActionBlock actionBlock) { m_actionBlock = std::move(actionBlock); }

    // Without an action block nothing runs and the completion is never called.
    void executeWithCompletion(Completion completion) const;

private:
    QString m_title;
    ActionBlock m_actionBlock;
};
