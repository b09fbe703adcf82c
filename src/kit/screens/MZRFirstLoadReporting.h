#pragma once

#include "foundation/MainQueue.h"

#include <functional>
#include <memory>
#include <utility>

// A screen whose content arrives after it appeared (a list's first page) says so, so
// that whoever waits for the finished screen (a developer's screenshot) can wait for
// the content too. A screen without it counts as loaded once it has appeared.
class MZRFirstLoadReporting {
public:
    virtual ~MZRFirstLoadReporting() = default;

    // True from the screen's creation until its first load has ended, with content or
    // with an error.
    virtual bool isLoadingFirstContent() const = 0;

    // Runs once, when the first load ends; a later handler replaces an earlier one.
    void setFirstLoadFinishedHandler(std::function<void()> handler) { m_firstLoadFinishedHandler = std::move(handler); }

protected:
    // The screen calls this when its first load has ended, after isLoadingFirstContent()
    // has turned false; later calls do nothing.
    void firstLoadDidFinish()
    {
        if (auto handler = std::exchange(m_firstLoadFinishedHandler, {}))
            handler();
    }

    // The same one turn later: for a screen told of its content just before the reload
    // that shows it. Nothing happens if the screen is gone by then.
    void firstLoadDidFinishNextTurn()
    {
        platform::dispatchMainAsync([this, alive = std::weak_ptr<const bool>(m_alive)] {
            if (!alive.expired())
                firstLoadDidFinish();
        });
    }

private:
    std::function<void()> m_firstLoadFinishedHandler;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
