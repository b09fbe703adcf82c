/*
 * Routes each question of the model to a replaceable function held in one process-wide set of
 * slots. A getter looks at its slot on every call, so a newly installed provider takes effect with
 * the next question and no answer is cached here. The setters swap a slot's content through one
 * helper. The two backend requests answer through a completion, and without a provider they still
 * report, with an error, from a later turn of the main queue.
 */
#include "MZRModelEnvironment.h"

#include "MZRBootstrapSettings.h"
#include "MZRErrorTypes.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRSortOption.h"

#include "foundation/Error.h"
#include "foundation/MainQueue.h"

namespace MZRModelEnvironment {

namespace {

// Every provider of the model, empty until the owning layer installs one.
struct Providers {
    CountryProvider country;
    ColorProvider color;
    FontProvider font;
    ApplicationSettingsProvider applicationSettings;
    SortOptionsProvider sortOptions;
    ImageProvider image;
    UsageEventLogger usageEvents;
    ListMetaDataProvider listMetaData;
    ReviewerProvider reviewer;
};

// Built on the first call, so a setter may run even during another file's static initialisation.
Providers& providers()
{
    static Providers all;
    return all;
}

platform::Error noBackendError()
{
    return platform::Error(kMZRBackendServiceErrorDomain, 1);
}

// The old provider is handed back so that a caller can install it again later. An empty `provider`
// empties the slot, which makes the getters' checks fall through to their defaults.
template <typename Provider> Provider exchange(Provider& slot, Provider provider)
{
    Provider previous = std::move(slot);
    slot = std::move(provider);
    return previous;
}

} // namespace

// The slot is tested first because calling an empty std::function throws std::bad_function_call.
QString currentMandantCountry() { return providers().country ? providers().country() : QString(); }

CountryProvider setCurrentMandantCountryProvider(CountryProvider provider)
{
    return exchange(providers().country, std::move(provider));
}

QVariant colorWithName(const QString& colorName) { return providers().color ? providers().color(colorName) : QVariant(); }

ColorProvider setColorProvider(ColorProvider provider) { return exchange(providers().color, std::move(provider)); }

QVariant fontWithClass(const QString& fontClass) { return providers().font ? providers().font(fontClass) : QVariant(); }

FontProvider setFontProvider(FontProvider provider) { return exchange(providers().font, std::move(provider)); }

std::shared_ptr<MZRBootstrapSettings> applicationSettings()
{
    return providers().applicationSettings ? providers().applicationSettings() : nullptr;
}

ApplicationSettingsProvider setApplicationSettingsProvider(ApplicationSettingsProvider provider)
{
    return exchange(providers().applicationSettings, std::move(provider));
}

std::vector<std::shared_ptr<MZRSortOption>> bootstrapSortOptions()
{
    if (providers().sortOptions)
        return providers().sortOptions();
    // Reached only without a sort options provider; an empty list from an installed one is
    // returned as it is. Null settings give an empty list.
    const auto settings = applicationSettings();
    return settings ? settings->sortOptions() : std::vector<std::shared_ptr<MZRSortOption>>();
}

SortOptionsProvider setBootstrapSortOptionsProvider(SortOptionsProvider provider)
{
    return exchange(providers().sortOptions, std::move(provider));
}

QVariant imageNamed(const QString& imageName) { return providers().image ? providers().image(imageName) : QVariant(); }

ImageProvider setImageProvider(ImageProvider provider) { return exchange(providers().image, std::move(provider)); }

void logUsageEvent(const QString& eventName, const QVariantMap& attributes)
{
    if (providers().usageEvents)
        providers().usageEvents(eventName, attributes);
}

UsageEventLogger setUsageEventLogger(UsageEventLogger logger) { return exchange(providers().usageEvents, std::move(logger)); }

void listMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion)
{
    if (providers().listMetaData) {
        providers().listMetaData(articleIds, std::move(completion));
        return;
    }
    // Queued rather than called directly, so the completion does not run before this function has
    // returned. The lambda owns the completion, which may be empty.
    platform::dispatchMainAsync([completion = std::move(completion)] {
        if (completion)
            completion({}, noBackendError());
    });
}

ListMetaDataProvider setListMetaDataProvider(ListMetaDataProvider provider)
{
    return exchange(providers().listMetaData, std::move(provider));
}

void reviewerAndReviewsWithReviewerId(const QString& reviewerId, ReviewerCompletion completion)
{
    if (providers().reviewer) {
        providers().reviewer(reviewerId, std::move(completion));
        return;
    }
    // Deferred like the article request above: a null reviewer, no articles and the same error.
    platform::dispatchMainAsync([completion = std::move(completion)] {
        if (completion)
            completion(nullptr, {}, noBackendError());
    });
}

ReviewerProvider setReviewerProvider(ReviewerProvider provider) { return exchange(providers().reviewer, std::move(provider)); }

} // namespace MZRModelEnvironment
