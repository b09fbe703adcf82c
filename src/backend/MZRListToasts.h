#pragma once

#include <QString>

#include <memory>

// The short notices the list operations show. The application installs the toast views
// of the shared UI framework at launch; without them a stand-in writes the notices to
// the log. Tests install their own.
class MZRListToasts {
public:
    // How long a toast stays when nothing else is said.
    static constexpr double defaultDuration = 3.0;

    virtual ~MZRListToasts() = default;
    // A localised text (by its key) for `duration` seconds.
    virtual void showToastWithTextKey(const QString& textKey, double duration) = 0;
    // The generic notice that the network failed.
    virtual void showOfflineToast() = 0;

    static MZRListToasts& shared();
    // nullptr restores the stand-in; returns the one replaced.
    static std::shared_ptr<MZRListToasts> setShared(std::shared_ptr<MZRListToasts> toasts);
};
