#include "MZRWebServiceAuthentication.h"

#include "MZRUserAuthenticationManager.h"

#include "foundation/SharedInstance.h"

MZRWebServiceAuthentication& MZRWebServiceAuthentication::shared()
{
    // Only what a test installs; otherwise the user's authentication manager.
    if (const auto replaced = platform::SharedInstance<MZRWebServiceAuthentication>::current())
        return *replaced;
    return MZRUserAuthenticationManager::sharedUserAuthenticationManager();
}

std::shared_ptr<MZRWebServiceAuthentication> MZRWebServiceAuthentication::setShared(
    std::shared_ptr<MZRWebServiceAuthentication> authentication)
{
    return platform::SharedInstance<MZRWebServiceAuthentication>::replace(std::move(authentication));
}
