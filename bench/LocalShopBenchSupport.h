#pragma once

// What the benchmarks of the shop's category lists share: the local backend with its
// bootstrap loaded and the German tenant chosen, and its category of 2,000 subcategories.
#include "SampleBackend.h"

#include <memory>

class MZRShopCategory;

namespace bench {

struct LocalShopEnvironment {
    LocalShopEnvironment();
    ~LocalShopEnvironment();
    samplebackend::SampleBackend backend;
};

// A new object of that category each call, so nothing of an earlier round is cached on it.
std::shared_ptr<MZRShopCategory> freshManySubcategoriesCategory();

} // namespace bench
