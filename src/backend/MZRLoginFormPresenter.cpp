/*
 * Routes login requests to one replaceable presenter, with a form-less fallback that answers each
 * request with false.
 */
#include "MZRLoginFormPresenter.h"

#include "foundation/MainQueue.h"
#include "foundation/SharedInstance.h"

namespace {

class NoLoginForm : public MZRLoginFormPresenter {
public:
    void presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::function<void(bool)> completion) override
    {
        // The answer is known at once but still goes through the main queue, so callers get it
        // asynchronously; the lambda holds its own copy of the completion.
        platform::dispatchMainAsync([completion] {
            if (completion)
                completion(false);
        });
    }
    bool hasLoginForm() const override { return false; }
};

} // namespace

MZRLoginFormPresenter& MZRLoginFormPresenter::shared()
{
    return platform::SharedInstance<MZRLoginFormPresenter>::get(&platform::makeShared<MZRLoginFormPresenter, NoLoginForm>);
}

std::shared_ptr<MZRLoginFormPresenter> MZRLoginFormPresenter::setShared(std::shared_ptr<MZRLoginFormPresenter> presenter)
{
    return platform::SharedInstance<MZRLoginFormPresenter>::replace(std::move(presenter));
}
