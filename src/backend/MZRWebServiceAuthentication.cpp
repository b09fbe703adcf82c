#include "MZRWebServiceAuthentication.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"

namespace {

// Nobody is logged in: no token, no refresh, no login form.
class MZRAnonymousAuthentication : public MZRWebServiceAuthentication {
public:
    QString bearerAccessToken() const override { return {}; }
    void refreshAuthenticationWithCompletion(std::function<void(const platform::Error&)> completion) override
    {
        platform::dispatchMainAsync([completion]() {
            if (completion)
                completion(platform::Error(QStringLiteral("kMZRBackendServiceErrorDomain"), 1));
        });
    }
    void forceAuthenticationCompletion(std::function<void(bool)> completion) override
    {
        platform::dispatchMainAsync([completion]() {
            if (completion)
                completion(false);
        });
    }
    void logoutAndClearLocalDataWithOptions(quint32 options) override
    {
        MZR_LOG(QStringLiteral("logout requested with options %1, nobody is logged in").arg(options, 0, 16));
    }
};

std::shared_ptr<MZRWebServiceAuthentication>& sharedSlot()
{
    static std::shared_ptr<MZRWebServiceAuthentication> authentication = std::make_shared<MZRAnonymousAuthentication>();
    return authentication;
}

} // namespace

MZRWebServiceAuthentication& MZRWebServiceAuthentication::shared() { return *sharedSlot(); }

std::shared_ptr<MZRWebServiceAuthentication> MZRWebServiceAuthentication::setShared(
    std::shared_ptr<MZRWebServiceAuthentication> authentication)
{
    auto previous = sharedSlot();
    sharedSlot() = authentication ? std::move(authentication) : std::make_shared<MZRAnonymousAuthentication>();
    return previous;
}
