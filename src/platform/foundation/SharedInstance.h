#pragma once

#include <memory>

namespace platform {

// The one process-wide instance of T that everyone reaches through an accessor and a
// test swaps in one call. It is made on first use, and made afresh on the next use
// after a test handed back nullptr.
template <typename T>
class SharedInstance {
public:
    using Maker = std::shared_ptr<T> (*)();

    static T& get(Maker make)
    {
        std::shared_ptr<T>& instance = slot();
        if (!instance)
            instance = make();
        return *instance;
    }

    // The instance as it is, without making one: nullptr before the first use.
    static std::shared_ptr<T> current() { return slot(); }

    // Returns the instance replaced.
    static std::shared_ptr<T> replace(std::shared_ptr<T> instance)
    {
        std::shared_ptr<T> previous = std::move(slot());
        slot() = std::move(instance);
        return previous;
    }

private:
    static std::shared_ptr<T>& slot()
    {
        static std::shared_ptr<T> instance;
        return instance;
    }
};

// A maker for SharedInstance: a default-made Made, kept as a T.
template <typename T, typename Made = T>
std::shared_ptr<T> makeShared()
{
    return std::make_shared<Made>();
}

} // namespace platform
