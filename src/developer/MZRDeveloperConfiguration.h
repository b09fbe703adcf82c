#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// The developer build's own configuration file "MZR-DeveloperConfiguration": the test
// account and the test URLs of the OAuth test screen. Release builds have no such file.
class MZRDeveloperConfiguration {
public:
    static const QVariantMap& entries();

    static QString testUserName();
    static QString testPassword();
    // On the local backend when the app talks to it, else on the development server.
    static QUrl testTokenExpiredURL();
    static QUrl testRequestURL();

private:
    static QUrl testURL(const QString& key);
};
