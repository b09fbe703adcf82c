#pragma once

#include <functional>
#include <memory>

// Shows the login form over the current screen: the account screens install the real
// one. The callback runs once: true after a login, false when the form closes without.
class MZRLoginFormPresenter {
public:
    virtual ~MZRLoginFormPresenter() = default;
    virtual void presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::function<void(bool success)> completion) = 0;
    // False for the stand-in, which has no form to show.
    virtual bool hasLoginForm() const { return true; }

    static MZRLoginFormPresenter& shared();
    // nullptr: the stand-in, which has no form and answers false.
    static std::shared_ptr<MZRLoginFormPresenter> setShared(std::shared_ptr<MZRLoginFormPresenter> presenter);
};
