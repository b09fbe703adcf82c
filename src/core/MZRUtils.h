#pragma once

#include <QString>

// Shared helpers with no state: the device, the application's name, version and scheme.
class MZRUtils {
public:
    MZRUtils() = delete;

    static bool isDeviceiPad();

    static QString appName();
    static QString appVersion();
    // The two lines of the "githash" resource, trimmed, joined by " - ".
    static QString appBuild();
    // "<name> Version: <version> (<build>)".
    static QString appVersionString();
    static QString appURLScheme();
    // The User-Agent the app's HTTP requests carry by default.
    static QString userAgent();
    // The User-Agent of the embedded web view's engine.
    static QString webViewUserAgent();
    static void setWebViewUserAgent(const QString& userAgent);
};
