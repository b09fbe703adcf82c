#pragma once

#include "foundation/ClassRegistry.h"

namespace platform::ui {
class ViewController;
}

// Root screens by class name: each feature registers its screens, and the tab bar
// creates its tabs from the names of its tab order.
using MZRScreenRegistry = platform::ClassRegistry<platform::ui::ViewController*>;
