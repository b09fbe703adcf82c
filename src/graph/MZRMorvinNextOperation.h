#pragma once

#include "MZRAsynchronousOperation.h"

#include "foundation/Error.h"

#include <functional>
#include <memory>

class MZRNextTreeNode;

// Loads the linked works of one node of the graph (page 1, five works) as an operation of
// the graph screen's queue. Its flags change before the completion runs, so the queue may
// start the next load first; a cancelled operation never calls its completion.
class MZRMorvinNextOperation : public MZRAsynchronousOperation {
    Q_OBJECT
public:
    using Completion = std::function<void(const std::shared_ptr<MZRNextTreeNode>& tree, const platform::Error& error)>;

    static constexpr int kPage = 1;
    static constexpr int kPageSize = 5;

    const std::shared_ptr<MZRNextTreeNode>& node() const { return m_node; }
    void setNode(std::shared_ptr<MZRNextTreeNode> node) { m_node = std::move(node); }
    const Completion& completion() const { return m_completion; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

    void start() override;

private:
    std::shared_ptr<MZRNextTreeNode> m_node;
    Completion m_completion;
};
