#pragma once

// What the model asks of layers that are built later: the current tenant's country,
// the theme's colours and fonts, the bootstrap document's sort options. Each is a
// provider function that the owning layer installs at start-up (and a test replaces in
// one call); until then the defaults below answer.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class MZRBootstrapSettings;
class MZRReviewer;
class MZRShopArticle;
class MZRSortOption;

namespace platform {
class Error;
}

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

// A named image of the bundle ("fav_heart"); default: none (an invalid QVariant).
using ImageProvider = std::function<QVariant(const QString& imageName)>;
QVariant imageNamed(const QString& imageName);
ImageProvider setImageProvider(ImageProvider provider);

// The usage-event reporter's custom event with attributes; default: nothing is reported.
using UsageEventLogger = std::function<void(const QString& eventName, const QVariantMap& attributes)>;
void logUsageEvent(const QString& eventName, const QVariantMap& attributes);
UsageEventLogger setUsageEventLogger(UsageEventLogger logger);

// The backend's list metadata of articles by id (the order and completeness are the
// service's). The completion runs later on the main queue. Default: the completion
// gets no articles and an error, on the main queue.
using ArticlesCompletion = std::function<void(const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                              const platform::Error& error)>;
using ListMetaDataProvider = std::function<void(const QStringList& articleIds, ArticlesCompletion completion)>;
void listMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion);
ListMetaDataProvider setListMetaDataProvider(ListMetaDataProvider provider);

// A reviewer with the articles of their latest reviews, from the backend. Default: the
// completion gets nothing, on the main queue.
using ReviewerCompletion = std::function<void(const std::shared_ptr<MZRReviewer>& reviewer,
                                              const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                              const platform::Error& error)>;
using ReviewerProvider = std::function<void(const QString& reviewerId, ReviewerCompletion completion)>;
void reviewerAndReviewsWithReviewerId(const QString& reviewerId, ReviewerCompletion completion);
ReviewerProvider setReviewerProvider(ReviewerProvider provider);

} // namespace MZRModelEnvironment
