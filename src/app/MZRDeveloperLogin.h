#pragma once

#include <QString>

#include <functional>
#include <optional>

// Developer builds: starts the app logged in as a test user of the local backend, in a
// given tenant (`--login-as USER[@CC]`). The password comes from the local backend's
// own test-user table and is never logged or kept.
class MZRDeveloperLogin {
public:
    struct Request {
        // A test user's full name, or the part of it before its '@'.
        QString user;
        // A tenant's country code; empty: the current tenant.
        QString country;
    };

    // "USER" or "USER@CC" with CC two letters; nullopt for an empty text.
    static std::optional<Request> parse(const QString& text);
    // The test user's full name and password from the table; nullopt for an unknown user.
    struct TestUser {
        QString username;
        QString password;
    };
    static std::optional<TestUser> testUser(const QString& user);
    static QString testUserTablePath();

    // Seconds the login may take before it counts as failed.
    static constexpr int kLoginTimeLimit = 20;

    // Once the first backend set-up has ended: the tenant, then the login; the completion
    // gets whether both worked and, if not, what failed.
    static void loginAfterBackendSetup(const Request& request, std::function<void(bool success, const QString& message)> completion);
};
