#pragma once

// What the model asks of layers that are built later: the current tenant's country,
// the theme's colours and fonts, the bootstrap document's sort options. Each is a
// provider function that the owning layer installs at start-up (and a test replaces in
// one call); until then the defaults below answer.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class MZRBootstrapSettings;
class MZRSortOption;

namespace MZRModelEnvironment {

// The country code of the current tenant ("DE", "AT", "CH"); default: none (empty).
using CountryProvider = std::function<QString()>;
QString currentMandantCountry();
// nullptr restores the default. Each setter returns the provider it replaced.
CountryProvider setCurrentMandantCountryProvider(CountryProvider provider);

// A named theme colour ("CP", "CPr", ...); default: none (an invalid QVariant).
using ColorProvider = std::function<QVariant(const QString& colorName)>;
QVariant colorWithName(const QString& colorName);
ColorProvider setColorProvider(ColorProvider provider);

// The font of a theme font class; default: none (an invalid QVariant).
using FontProvider = std::function<QVariant(const QString& fontClass)>;
QVariant fontWithClass(const QString& fontClass);
FontProvider setFontProvider(FontProvider provider);

// The "settings" of the loaded bootstrap document; default: none.
using ApplicationSettingsProvider = std::function<std::shared_ptr<MZRBootstrapSettings>()>;
std::shared_ptr<MZRBootstrapSettings> applicationSettings();
ApplicationSettingsProvider setApplicationSettingsProvider(ApplicationSettingsProvider provider);

// The sort options of the bootstrap settings, the same objects on every call; without
// a provider of their own, those of applicationSettings().
using SortOptionsProvider = std::function<std::vector<std::shared_ptr<MZRSortOption>>()>;
std::vector<std::shared_ptr<MZRSortOption>> bootstrapSortOptions();
SortOptionsProvider setBootstrapSortOptionsProvider(SortOptionsProvider provider);

} // namespace MZRModelEnvironment
