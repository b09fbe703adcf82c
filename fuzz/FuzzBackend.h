#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace fuzz {

// The app's network access for a target: every request the app sends is recorded by its
// URL and refused at once, so a target sees what would go out without a network.
// Installed from construction to destruction.
class RequestRecorder {
public:
    RequestRecorder();
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    // The URLs sent since the last call, once the main queue has run what it holds.
    QList<QUrl> takeRequests();
};

// Makes the local backend's bootstrap document, with every service under `base`, the
// current one, so the services know their URLs.
void installLocalBootstrap(const QString& base);

} // namespace fuzz
