#pragma once

#include "MZRSearchPagingController.h"

// The articles of one author (type 0, "autor") or performer (type 1, "interpret") through
// the backend's expert search, page after page. The term is the person's name, sent as it
// is; the only option is the sort. The server's active sort is not stored.
class MZRAuthorSearchPagingController : public MZRSearchPagingController {
public:
    static std::shared_ptr<MZRAuthorSearchPagingController> create()
    {
        return std::make_shared<MZRAuthorSearchPagingController>();
    }

    quint64 searchType() const { return m_searchType; }
    void setSearchType(quint64 type) { m_searchType = type; }

protected:
    bool savesActiveSortOption() const override { return false; }
    void requestPage(int page, std::function<void(const std::optional<Articles>&, const std::shared_ptr<MZRPagingInfo>&,
                                                  const std::optional<SortOptions>&, const std::optional<Filters>&,
                                                  const platform::Error&)>
                                   answer) override;

private:
    quint64 m_searchType = 0;
};
