#pragma once

// What the benchmarks of the shop's category lists share: the local backend with its
// bootstrap loaded and the German tenant chosen, and its category of 2,000 subcategories.
#include "SampleBackend.h"

#include "net/Reachability.h"

#include <memory>

class MZRShopCategory;

namespace bench {

struct LocalShopEnvironment {
    LocalShopEnvironment();
    ~LocalShopEnvironment();
    // Made first: a system monitor would load its plugins a second after the backend is
    // set up (some 8 ms and 3 MB resident), in whichever timed part runs then.
    std::shared_ptr<platform::net::Reachability> previousMonitor;
    samplebackend::SampleBackend backend;
};

// A new object of that category each call, so nothing of an earlier round is cached on it.
std::shared_ptr<MZRShopCategory> freshManySubcategoriesCategory();

} // namespace bench
