#pragma once

#include "MZRStoreInfo.h"

#include "TestSupport.h"

#include "foundation/Clock.h"
#include "ui/Application.h"

#include <QSet>
#include <QUrl>

#include <memory>

namespace storetests {

// A store with the given fields; an empty value leaves the field out.
inline std::shared_ptr<MZRStoreInfo> makeStore(const QVariant& storeId, const QMap<QString, QString>& fields = {})
{
    auto store = std::make_shared<MZRStoreInfo>();
    store->setStoreId(storeId);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        store->setValueForKey(it.key(), it.value());
    return store;
}

inline std::shared_ptr<MZRStoreInfo> fullStore(qint64 storeId, const QString& name = QStringLiteral("Buchhandlung am Markt"))
{
    return makeStore(storeId, {{"name", name},
                               {"nameAddition", "im Zentrum"},
                               {"address", "Marktplatz 1"},
                               {"postalCode", "80331"},
                               {"city", "München"},
                               {"phone", "+49 89 123456"},
                               {"fax", "+49 89 123457"},
                               {"email", "markt@example.com"},
                               {"openingHours", "Mo-Fr 9-20 Uhr\nSa 9-18 Uhr"}});
}

// Waits for the condition on the real event loop. Spinners tick on the virtual clock, so
// the clock moves only when nothing happens for a while, and then by the pipeline's resend
// delay: a request never times out merely because a spinner turned.
inline bool waitFor(platform::VirtualClock& clock, const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (testsupport::runUntil(condition, 1000))
            return true;
        clock.advance(2.0);
    }
    return condition();
}

// Takes the URL schemes it is told to; records what it was asked to open. Nothing leaves the process.
class RecordingOpener : public platform::ui::URLOpener {
public:
    explicit RecordingOpener(QSet<QString> schemes) : schemes(std::move(schemes)) {}
    bool canOpenURL(const QUrl& url) override { return schemes.contains(url.scheme()); }
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return schemes.contains(url.scheme());
    }
    QSet<QString> schemes;
    QList<QUrl> opened;
};

// Installs an opener for one test and puts the previous one back.
class OpenerScope {
public:
    explicit OpenerScope(QSet<QString> schemes) : opener(std::make_shared<RecordingOpener>(std::move(schemes)))
    {
        m_previous = platform::ui::Application::setURLOpener(opener);
    }
    ~OpenerScope() { platform::ui::Application::setURLOpener(m_previous); }
    OpenerScope(const OpenerScope&) = delete;
    OpenerScope& operator=(const OpenerScope&) = delete;
    std::shared_ptr<RecordingOpener> opener;

private:
    std::shared_ptr<platform::ui::URLOpener> m_previous;
};

} // namespace storetests
