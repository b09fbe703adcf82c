#pragma once

#include "MZRInspirationModule.h"

#include <QJsonArray>
#include <QString>

#include <memory>
#include <vector>

using MZRInspirationModuleList = std::vector<std::shared_ptr<MZRInspirationModule>>;

// One named layout of the inspiration page: its modules in page order.
class MZRInspirationConfiguration {
public:
    // Builds the modules of a configuration answer whose favourite placeholders were
    // already replaced. Modules of unknown type are dropped; the third favourite of a
    // kind is followed by the entry to all favourites of that kind when more are stored;
    // the favourite-categories header goes when no favourite category is shown.
    static std::shared_ptr<MZRInspirationConfiguration>
    inspirationConfigurationWithIdentifier(const QString& identifier, const QJsonArray& modulesJSONArray);
    static std::shared_ptr<MZRInspirationModule> allFavoritesModuleWithIdentifier(const QString& identifier);

    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const MZRInspirationModuleList& modules() const { return m_modules; }
    void setModules(MZRInspirationModuleList modules) { m_modules = std::move(modules); }

private:
    QString m_identifier;
    MZRInspirationModuleList m_modules;
};
