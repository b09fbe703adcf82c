#pragma once

#include <QString>

class MZRScopeBar;

// Told which scope the user tapped; the screen opens the matching choice.
class MZRScopeBarDelegate {
public:
    virtual ~MZRScopeBarDelegate() = default;
    virtual void didSelectScope(MZRScopeBar& scopeBar, const QString& identifier)
    {
        Q_UNUSED(scopeBar);
        Q_UNUSED(identifier);
    }
};
