#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Work done on a worker before its result is first needed. Whoever needs it first takes
// the worker's result, waits for the one making under way, or makes it itself when the
// worker has not begun: it is made once, and never waited for behind other work.
class MadeAhead {
public:
    virtual ~MadeAhead() = default;
    virtual void make() = 0;

    // One pool task makes them in turn (a task each would start a thread each). The task
    // holds the work only; the application object waits for the pool at its end.
    static void startInTurn(std::vector<std::shared_ptr<MadeAhead>> work);
};

template <typename T>
class MadeAheadValue : public MadeAhead {
public:
    explicit MadeAheadValue(std::function<T()> maker) : m_maker(std::move(maker)) {}

    void make() override
    {
        std::call_once(m_once, [this] {
            m_value = m_maker();
            m_maker = nullptr;
        });
    }

    // For the one user that owns the result.
    T take()
    {
        make();
        return std::move(m_value);
    }

private:
    std::once_flag m_once;
    std::function<T()> m_maker;
    T m_value{};
};

} // namespace platform
