#include "MZRListToasts.h"

#include "foundation/Log.h"

namespace {

class LoggingToasts final : public MZRListToasts {
public:
    void showToastWithTextKey(const QString& textKey, double duration) override
    {
        MZR_LOG(QStringLiteral("toast %1 (%2 s)").arg(textKey).arg(duration));
    }
    void showOfflineToast() override { MZR_LOG(QStringLiteral("toast offline")); }
};

std::shared_ptr<MZRListToasts>& current()
{
    static std::shared_ptr<MZRListToasts> toasts = std::make_shared<LoggingToasts>();
    return toasts;
}

} // namespace

MZRListToasts& MZRListToasts::shared() { return *current(); }

std::shared_ptr<MZRListToasts> MZRListToasts::setShared(std::shared_ptr<MZRListToasts> toasts)
{
    // Copied before the slot is overwritten, so the returned pointer keeps the replaced presenter
    // alive.
    auto previous = current();
    current() = toasts ? std::move(toasts) : std::make_shared<LoggingToasts>();
    return previous;
}
