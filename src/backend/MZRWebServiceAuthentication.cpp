#include "MZRWebServiceAuthentication.h"

#include "MZRUserAuthenticationManager.h"

namespace {
std::shared_ptr<MZRWebServiceAuthentication>& sharedSlot()
{
    static std::shared_ptr<MZRWebServiceAuthentication> authentication;
    return authentication;
}
} // namespace

MZRWebServiceAuthentication& MZRWebServiceAuthentication::shared()
{
    if (const auto& replaced = sharedSlot())
        return *replaced;
    return MZRUserAuthenticationManager::sharedUserAuthenticationManager();
}

std::shared_ptr<MZRWebServiceAuthentication> MZRWebServiceAuthentication::setShared(
    std::shared_ptr<MZRWebServiceAuthentication> authentication)
{
    auto previous = sharedSlot();
    sharedSlot() = std::move(authentication);
    return previous;
}
