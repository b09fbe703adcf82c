#pragma once

#include "foundation/Error.h"

#include <QString>

#include <functional>
#include <memory>

// What the REST pipeline needs of the login state: the bearer token, a token refresh,
// the login form, and logging out. The authentication manager provides it.
class MZRWebServiceAuthentication {
public:
    virtual ~MZRWebServiceAuthentication() = default;

    // The access token of the stored credential when its type is "Bearer"; empty otherwise.
    virtual QString bearerAccessToken() const = 0;
    // Runs the refresh grant; the completion gets an error, or none after success.
    virtual void refreshAuthenticationWithCompletion(std::function<void(const platform::Error&)> completion) = 0;
    // Shows the login form; the completion gets true after a successful login.
    virtual void forceAuthenticationCompletion(std::function<void(bool success)> completion) = 0;
    // Whether there is a login form to show; without one, the forced login answers no
    // without asking anybody.
    virtual bool canShowLoginForm() const { return true; }
    // Logs out and clears the local user data named by the bit mask.
    virtual void logoutAndClearLocalDataWithOptions(quint32 options) = 0;
    // Changes at every login and logout.
    virtual quint64 currentLoginSession() const { return 0; }
    // Who is logged in, to be compared with isSameAccount (the account's id and its login
    // name); empty when nobody is.
    virtual QString loggedInAccount() const { return {}; }
    // Whether two accounts of loggedInAccount() are one: by id when both name one (a
    // refresh's answer may name none), else by login name in any case.
    static bool isSameAccount(const QString& a, const QString& b);
    // The account text of an id and a login name.
    static QString accountOf(const QString& userId, const QString& loginName);

    static MZRWebServiceAuthentication& shared();
    // For tests; nullptr restores the user authentication manager.
    static std::shared_ptr<MZRWebServiceAuthentication> setShared(std::shared_ptr<MZRWebServiceAuthentication> authentication);
};
