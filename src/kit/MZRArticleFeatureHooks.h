#pragma once

#include <functional>
#include <memory>

class MZRShopArticle;

namespace platform::ui {
class ViewController;
}

// What the article lists need of the article feature, which lives above this layer and
// installs its own at launch. Until then stand-ins push a titled placeholder screen.
// The article page itself is opened through MZRAppURLTargets::showArticle, the same
// call the app URLs use.
struct MZRArticleFeatureHooks {
    // Answers the picked format, or null when the user cancelled.
    using FormatPickerCompletion = std::function<void(const std::shared_ptr<MZRShopArticle>& picked)>;

    // Presents the format and edition picker for the article on the screen.
    std::function<void(const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& presenter,
                       FormatPickerCompletion completion)>
        presentFormatPicker;

    static MZRArticleFeatureHooks& shared();
};
