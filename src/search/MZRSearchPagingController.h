#pragma once

#include "MZRBasePagingController.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class MZRFilter;
class MZRPagingInfo;
class MZRShopArticle;
class MZRSortOption;

// Fetches the quick search page after page for a term and its options (request
// parameter name -> value), and keeps what the last answer offered to refine it: its
// sort options and filter groups. The answer's active sort becomes the search's stored
// default sort.
class MZRSearchPagingController : public MZRBasePagingController,
                                  public std::enable_shared_from_this<MZRSearchPagingController> {
public:
    using Articles = std::vector<std::shared_ptr<MZRShopArticle>>;
    using SortOptions = std::vector<std::shared_ptr<MZRSortOption>>;
    using Filters = std::vector<std::shared_ptr<MZRFilter>>;

    static std::shared_ptr<MZRSearchPagingController> create() { return std::make_shared<MZRSearchPagingController>(); }
    ~MZRSearchPagingController() override;

    const std::optional<QString>& searchTerm() const { return m_searchTerm; }
    // Another term (none counts as another) resets the page count; an equal one changes nothing.
    void setSearchTerm(const std::optional<QString>& term);
    const std::optional<QVariantMap>& searchOptions() const { return m_searchOptions; }
    // Other options, or options where there were none, reset the page count.
    void setSearchOptions(const std::optional<QVariantMap>& options);

    const SortOptions& availableSortOptions() const { return m_availableSortOptions; }
    void setAvailableSortOptions(SortOptions options) { m_availableSortOptions = std::move(options); }
    // Entities of the object store, deleted when the next answer comes or the controller goes;
    // groups left out by a new list are deleted there.
    const Filters& availableFilterOptions() const { return m_availableFilterOptions; }
    void setAvailableFilterOptions(Filters filters);
    // The server's total of the last answer; 0 before the first.
    qint64 totalNumberOfArticles() const;

    // Deletes the kept filter groups from the store and forgets both kept lists.
    void resetAvailableSearchAndFilterOptions();

    // Page lastLoadedPage + 1 of the current term and options.
    void nextShopArticlesWithCompletion(Completion completion) override;
    // An answer with an article list (an empty one too) counts its page, keeps its paging
    // info and offers; a failed one changes nothing, so the next call asks again.
    void searchFinishedWithResults(const std::optional<Articles>& results, const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                   const std::optional<SortOptions>& sortOptions, const std::optional<Filters>& filterOptions,
                                   bool saveActiveSortOption, const platform::Error& error);
    void reset() override;

protected:
    // Whether an answer's active sort becomes the search's stored sort; the author
    // search keeps its own.
    virtual bool savesActiveSortOption() const { return true; }
    // The request of one page; the author search sends its own.
    virtual void requestPage(int page, std::function<void(const std::optional<Articles>&, const std::shared_ptr<MZRPagingInfo>&,
                                                          const std::optional<SortOptions>&, const std::optional<Filters>&,
                                                          const platform::Error&)>
                                           answer);

private:
    static void deleteFilters(const Filters& filters);

    std::optional<QString> m_searchTerm;
    std::optional<QVariantMap> m_searchOptions;
    SortOptions m_availableSortOptions;
    Filters m_availableFilterOptions;
    // Counts every reset: the answer of a page asked for before one is not taken in.
    quint64 m_generation = 0;
};
