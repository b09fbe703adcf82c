// The synchronisation of cart and wish list with the account.
#include "MZRBackendService.h"

#include "foundation/MainQueue.h"

void MZRBackendService::syncShoppingCartAndWishListWithMethod(int method,
                                                              std::function<void(bool, const platform::Error&)> completion)
{
    Q_UNUSED(method);
    // The lists live only on this device until their synchronisation with the account exists.
    platform::dispatchMainAsync([completion] {
        if (completion)
            completion(true, {});
    });
}
