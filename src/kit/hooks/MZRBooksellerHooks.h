#pragma once

#include <functional>
#include <memory>

class MZRReviewer;

namespace platform::ui {
class ViewController;
}

// What the kit and the features below need of the bookseller pages, which come with
// their own feature and install theirs at launch. Until then the stand-in pushes a
// placeholder screen titled with the bookseller's name.
struct MZRBooksellerHooks {
    // Pushes the profile of the reviewing bookseller on the screen's navigation.
    std::function<void(const std::shared_ptr<MZRReviewer>& bookseller, platform::ui::ViewController& screen)>
        showBooksellerProfile;

    static MZRBooksellerHooks& shared();
};
