#pragma once

#include "net/OperationQueue.h"

// Base of operations whose work ends in a backend completion. A subclass's start():
// when already cancelled, setExecuting(false) and setFinished(true) and do nothing;
// otherwise setExecuting(true) and start the request. In the completion: keep the
// result, setExecuting(false), setFinished(true), and hand the result on only when not
// cancelled by then.
class MZRAsynchronousOperation : public platform::net::Operation {
    Q_OBJECT
public:
    bool isAsynchronous() const override { return true; }

    using platform::net::Operation::setExecuting;
    using platform::net::Operation::setFinished;
};
