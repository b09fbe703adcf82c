#include "MZRModelEnvironment.h"

#include "MZRBootstrapSettings.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRSortOption.h"

#include "foundation/Error.h"
#include "foundation/MainQueue.h"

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

ImageProvider& imageProvider()
{
    static ImageProvider provider;
    return provider;
}

UsageEventLogger& usageEventLogger()
{
    static UsageEventLogger logger;
    return logger;
}

ListMetaDataProvider& listMetaDataProvider()
{
    static ListMetaDataProvider provider;
    return provider;
}

ReviewerProvider& reviewerProvider()
{
    static ReviewerProvider provider;
    return provider;
}

platform::Error noBackendError()
{
    return platform::Error(QStringLiteral("kMZRBackendServiceErrorDomain"), 1);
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

QVariant imageNamed(const QString& imageName) { return imageProvider() ? imageProvider()(imageName) : QVariant(); }

ImageProvider setImageProvider(ImageProvider provider) { return exchange(imageProvider(), std::move(provider)); }

void logUsageEvent(const QString& eventName, const QVariantMap& attributes)
{
    if (usageEventLogger())
        usageEventLogger()(eventName, attributes);
}

UsageEventLogger setUsageEventLogger(UsageEventLogger logger) { return exchange(usageEventLogger(), std::move(logger)); }

void listMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion)
{
    if (listMetaDataProvider()) {
        listMetaDataProvider()(articleIds, std::move(completion));
        return;
    }
    platform::dispatchMainAsync([completion = std::move(completion)] {
        if (completion)
            completion({}, noBackendError());
    });
}

ListMetaDataProvider setListMetaDataProvider(ListMetaDataProvider provider)
{
    return exchange(listMetaDataProvider(), std::move(provider));
}

void reviewerAndReviewsWithReviewerId(const QString& reviewerId, ReviewerCompletion completion)
{
    if (reviewerProvider()) {
        reviewerProvider()(reviewerId, std::move(completion));
        return;
    }
    platform::dispatchMainAsync([completion = std::move(completion)] {
        if (completion)
            completion(nullptr, {}, noBackendError());
    });
}

ReviewerProvider setReviewerProvider(ReviewerProvider provider) { return exchange(reviewerProvider(), std::move(provider)); }

} // namespace MZRModelEnvironment
