#include "MZRLoginFormPresenter.h"

#include "foundation/MainQueue.h"

namespace {

class NoLoginForm : public MZRLoginFormPresenter {
public:
    void presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::function<void(bool)> completion) override
    {
        platform::dispatchMainAsync([completion] {
            if (completion)
                completion(false);
        });
    }
};

std::shared_ptr<MZRLoginFormPresenter>& sharedSlot()
{
    static std::shared_ptr<MZRLoginFormPresenter> presenter = std::make_shared<NoLoginForm>();
    return presenter;
}

} // namespace

MZRLoginFormPresenter& MZRLoginFormPresenter::shared() { return *sharedSlot(); }

std::shared_ptr<MZRLoginFormPresenter> MZRLoginFormPresenter::setShared(std::shared_ptr<MZRLoginFormPresenter> presenter)
{
    auto previous = sharedSlot();
    sharedSlot() = presenter ? std::move(presenter) : std::make_shared<NoLoginForm>();
    return previous;
}
