#pragma once

#include "MZRBasePagingController.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class MZRRequestCancellation;

inline const QString kMZRArticlePagingErrorDomain = QStringLiteral("MZRArticlePagingErrorDomain");
enum MZRArticlePagingError : int {
    // Asked for a page of no category: nothing to ask the backend.
    MZRArticlePagingErrorNoCategory = 1,
};
class MZRShopCategory;

// The query of one category's article list (category, filters, sort) and its page
// counter. Every request carries the query's generation, which a reset and every new
// category, filter dictionary or sort option count up: the request of an older query is
// given up (its answer neither reaches the list nor rewrites the category's filters,
// total and sort options).
class MZRArticlePagingController : public MZRBasePagingController,
                                   public std::enable_shared_from_this<MZRArticlePagingController> {
public:
    static std::shared_ptr<MZRArticlePagingController> create() { return std::make_shared<MZRArticlePagingController>(); }
    // The request out goes with the list: its category may be shown by another.
    ~MZRArticlePagingController() override;

    const std::shared_ptr<MZRShopCategory>& category() const { return m_category; }
    // Another object (even with the same id) resets; the same object changes nothing.
    void setCategory(const std::shared_ptr<MZRShopCategory>& category);
    // Parameter name -> chosen value; none (std::nullopt) or empty means no filter.
    const std::optional<QVariantMap>& filterOptions() const { return m_filterOptions; }
    // Resets unless an equal dictionary is stored; none over none resets too.
    void setFilterOptions(const std::optional<QVariantMap>& filterOptions);
    // A null string sends no sort parameter.
    const QString& sortOption() const { return m_sortOption; }
    // Keeps the counter (the caller restarts the list) but gives up the request out.
    void setSortOption(const QString& sortOption);
    // Ask page 1 again without filters when the first page of a filtered list brings no
    // article list; once per filtered query.
    bool shouldReloadWithoutFilterIfNoResults() const { return m_shouldReloadWithoutFilterIfNoResults; }
    void setShouldReloadWithoutFilterIfNoResults(bool reload) { m_shouldReloadWithoutFilterIfNoResults = reload; }
    // The server's total from the last page; 0 before the first.
    quint64 totalNumberOfItems() const;
    // A request of the current query is out.
    bool isLoading() const { return bool(m_request); }

    // Page lastLoadedPage + 1. A list (an empty one too) counts the page; no list leaves
    // the counter, so the next call asks for the same page again. The completion runs
    // once for every call: without a category with an error of
    // kMZRArticlePagingErrorDomain, for a request given up (a new query or a new call
    // while one is out) with a cancellation error of the URL domain.
    void nextShopArticlesWithCompletion(Completion completion) override;
    void reset() override;

private:
    // A new query: the request out belongs to the old one.
    void supersede();
    void giveUpRequest();
    void handleAnswer(quint64 generation, qint64 page, bool listed, const QVariantList& items,
                      const std::shared_ptr<MZRPagingInfo>& paging, const platform::Error& error,
                      const Completion& completion);

    std::shared_ptr<MZRShopCategory> m_category;
    std::optional<QVariantMap> m_filterOptions;
    QString m_sortOption;
    bool m_shouldReloadWithoutFilterIfNoResults = false;
    quint64 m_generation = 0;
    std::shared_ptr<MZRRequestCancellation> m_request;
    // The completion of the request out.
    Completion m_completion;
};
