#pragma once

#include <QJsonObject>

#include <memory>

// The paging state of a server list: the page an answer holds, the page size, whether
// another page exists, and the number of pages and items of the whole list.
class MZRPagingInfo {
public:
    // From "paginierung" of an article-list answer.
    static std::shared_ptr<MZRPagingInfo> pagingInfoWithSortimentPagingDictionary(const QJsonObject& paging);
    // From the paging object of a reviews answer; it names no page count (-1).
    static std::shared_ptr<MZRPagingInfo> pagingInfoWithReviewsPagingDictionary(const QJsonObject& paging);

    qint64 currentPage() const { return m_currentPage; }
    void setCurrentPage(qint64 page) { m_currentPage = page; }
    qint64 pageSize() const { return m_pageSize; }
    void setPageSize(qint64 size) { m_pageSize = size; }
    qint64 totalNumberOfPages() const { return m_totalNumberOfPages; }
    void setTotalNumberOfPages(qint64 pages) { m_totalNumberOfPages = pages; }
    // Set by the service call from the list's own total.
    qint64 totalNumberOfItems() const { return m_totalNumberOfItems; }
    void setTotalNumberOfItems(qint64 items) { m_totalNumberOfItems = items; }
    bool isNextPageAvailable() const { return m_nextPageAvailable; }
    void setNextPageAvailable(bool available) { m_nextPageAvailable = available; }

private:
    qint64 m_currentPage = 0;
    qint64 m_pageSize = 0;
    qint64 m_totalNumberOfPages = 0;
    qint64 m_totalNumberOfItems = 0;
    bool m_nextPageAvailable = false;
};
