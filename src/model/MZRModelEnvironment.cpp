#include "MZRModelEnvironment.h"

#include "MZRBootstrapSettings.h"
#include "MZRSortOption.h"

namespace MZRModelEnvironment {

namespace {

CountryProvider& countryProvider()
{
    static CountryProvider provider;
    return provider;
}

ColorProvider& colorProvider()
{
    static ColorProvider provider;
    return provider;
}

FontProvider& fontProvider()
{
    static FontProvider provider;
    return provider;
}

ApplicationSettingsProvider& applicationSettingsProvider()
{
    static ApplicationSettingsProvider provider;
    return provider;
}

SortOptionsProvider& sortOptionsProvider()
{
    static SortOptionsProvider provider;
    return provider;
}

template <typename Provider> Provider exchange(Provider& slot, Provider provider)
{
    Provider previous = std::move(slot);
    slot = std::move(provider);
    return previous;
}

} // namespace

QString currentMandantCountry() { return countryProvider() ? countryProvider()() : QString(); }

CountryProvider setCurrentMandantCountryProvider(CountryProvider provider)
{
    return exchange(countryProvider(), std::move(provider));
}

QVariant colorWithName(const QString& colorName) { return colorProvider() ? colorProvider()(colorName) : QVariant(); }

ColorProvider setColorProvider(ColorProvider provider) { return exchange(colorProvider(), std::move(provider)); }

QVariant fontWithClass(const QString& fontClass) { return fontProvider() ? fontProvider()(fontClass) : QVariant(); }

FontProvider setFontProvider(FontProvider provider) { return exchange(fontProvider(), std::move(provider)); }

std::shared_ptr<MZRBootstrapSettings> applicationSettings()
{
    return applicationSettingsProvider() ? applicationSettingsProvider()() : nullptr;
}

ApplicationSettingsProvider setApplicationSettingsProvider(ApplicationSettingsProvider provider)
{
    return exchange(applicationSettingsProvider(), std::move(provider));
}

std::vector<std::shared_ptr<MZRSortOption>> bootstrapSortOptions()
{
    if (sortOptionsProvider())
        return sortOptionsProvider()();
    const auto settings = applicationSettings();
    return settings ? settings->sortOptions() : std::vector<std::shared_ptr<MZRSortOption>>();
}

SortOptionsProvider setBootstrapSortOptionsProvider(SortOptionsProvider provider)
{
    return exchange(sortOptionsProvider(), std::move(provider));
}

} // namespace MZRModelEnvironment
