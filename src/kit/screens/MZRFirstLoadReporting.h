#pragma once

#include <functional>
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

private:
    std::function<void()> m_firstLoadFinishedHandler;
};
