#pragma once

#include "GVKTheme.h"

#include <memory>

// A theme installed for one test (the app's own by default); the one before comes back
// when it goes. Fonts and colours by name need a theme.
class InstalledTheme {
public:
    explicit InstalledTheme(std::shared_ptr<GVKTheme> theme = std::make_shared<GVKTheme>(QStringLiteral(":/MZR-Theme.plist")))
        : m_previous(GVKTheme::setSharedInstance(std::move(theme)))
    {
    }
    ~InstalledTheme() { GVKTheme::setSharedInstance(m_previous); }
    InstalledTheme(const InstalledTheme&) = delete;
    InstalledTheme& operator=(const InstalledTheme&) = delete;

private:
    std::shared_ptr<GVKTheme> m_previous;
};
