#pragma once

// The category tree of each tenant and a category's article pages. The tree is the
// hand-written one plus generated main categories (about 2,000 categories to depth 3);
// categories below it and the articles of every category are generated from their ids.

#include "ArticleRoutes.h"

namespace samplebackend {

void installNavigationRoutes(httplib::Server& server, FixtureReader fixture, BaseURLReader baseURL);

// A category of 10,000 generated articles, ids 8000001 to 8010000 in that order, for
// long lists and their benchmarks. It lies outside the listed tree (no main category
// leads to it) and has no subcategories.
inline constexpr const char* kLargeCategoryId = "700";
inline constexpr int kLargeCategoryArticleCount = 10000;
inline constexpr qint64 kLargeCategoryFirstArticleId = 8000001;
static_assert(kLargeCategoryFirstArticleId + kLargeCategoryArticleCount - 1 <= kLastArticleId);

// A category of 200 generated articles, ids 8100001 to 8100200 in that order, each with
// its full record, for swiping through a whole list of article pages. Like the large
// category it lies outside the listed tree.
inline constexpr const char* kSwipeCategoryId = "710";
inline constexpr int kSwipeCategoryArticleCount = 200;
inline constexpr qint64 kSwipeCategoryFirstArticleId = 8100001;
static_assert(kSwipeCategoryFirstArticleId + kSwipeCategoryArticleCount - 1 <= kLastArticleId);

// A category of 2,000 subcategories whose names are not in order, for the category
// list's subcategory sheet and its benchmark. Like the large category it lies outside
// the listed tree; its articles are generated as for any category.
inline constexpr const char* kManySubcategoriesCategoryId = "800";
inline constexpr int kManySubcategoriesCount = 2000;

// What a list request asks of its articles, in the app's words: "sortierung" by price
// ("Preis_asc", "Preis_desc"; any other keeps the list's order) and a price range in
// euros ("0-10", "10-20", "20-": both ends included), named "P2" by the phone's category
// filter, "PREIS" by the tablet's and "filterPREIS" by the search.
struct ListQuery {
    QString sort;
    bool priceFiltered = false;
    qint64 minimumCents = 0;
    // Below 0: no upper end.
    qint64 maximumCents = -1;

    static ListQuery of(const httplib::Request& req);
    bool sortsByPrice() const;
    bool admits(qint64 priceCents) const;
    // A price order or range: other orders keep the listed one.
    bool changesTheList() const { return priceFiltered || sortsByPrice(); }
};

// One page of generated articles of a category: ids follow from the category and the
// page, so the same request always gives the same answer. Also used by the search. The
// covers are images of the server at `baseURL`.
QJsonObject generatedArticlePage(qint64 seed, int page, int pageSize, const QJsonObject& fixturePage, const QString& baseURL,
                                 const ListQuery& query = {});
// One page of `total` generated articles from `firstId` on (of those the query admits, in
// its order); pages count from 1 (lower numbers give the first), at most 500 articles each.
QJsonObject generatedArticlePageOfRange(qint64 firstId, int total, int page, int pageSize, const QJsonObject& fixturePage,
                                        const QString& baseURL, const ListQuery& query = {});
} // namespace samplebackend
