#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    // Who posted it; observers may listen to one sender only.
    const void* sender = nullptr;
    // A payload some notifications carry in place of user info.
    QVariant object;
    QVariantMap userInfo;
};

// Named notifications, delivered synchronously on the posting thread in the order the
// observers were added. Observers may add or remove observers while being notified.
class NotificationCenter {
public:
    using ObserverId = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    // For tests: installs a center (nullptr restores a fresh one); returns the previous.
    static std::shared_ptr<NotificationCenter> setDefaultCenter(std::shared_ptr<NotificationCenter> center);

    // `owner` groups observers for removal at once; an empty name observes every
    // notification; a sender limits delivery to that sender's posts.
    ObserverId addObserver(const void* owner, const QString& name, Handler handler, const void* sender = nullptr);
    void removeObserver(ObserverId id);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const QString& name);
    bool hasObserver(const void* owner, const QString& name = {}) const;

    void post(const Notification& notification);
    void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});

private:
    struct Observer {
        ObserverId id;
        const void* owner;
        QString name;
        const void* sender;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Observer> m_observers;
    ObserverId m_nextId = 1;
};

} // namespace platform
