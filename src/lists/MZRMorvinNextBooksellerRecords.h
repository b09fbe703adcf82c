#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class MZRRecommendationCellView;
class MZRReviewer;

// The reviewer records of the booksellers behind recommendations, fetched once per
// bookseller while the records are kept: a fetch already out is shared, a failed one is
// forgotten so the next cell asks again. A record goes on a recommendation view only
// while the view still shows the article and bookseller it was asked for, as cells are
// reused for other articles before late answers arrive.
class MZRMorvinNextBooksellerRecords {
public:
    using Fetch = std::function<void(const QString& booksellerId,
                                     std::function<void(const std::shared_ptr<MZRReviewer>& reviewer)> done)>;

    // Fetches through the backend facade's reviewer lookup.
    MZRMorvinNextBooksellerRecords();
    // Fetches with `fetch`, which answers on a later turn of the main queue.
    explicit MZRMorvinNextBooksellerRecords(Fetch fetch);
    ~MZRMorvinNextBooksellerRecords();
    MZRMorvinNextBooksellerRecords(const MZRMorvinNextBooksellerRecords&) = delete;
    MZRMorvinNextBooksellerRecords& operator=(const MZRMorvinNextBooksellerRecords&) = delete;

    std::shared_ptr<MZRReviewer> cachedReviewer(const QString& booksellerId) const;
    // Shows the bookseller on the view: a kept record at once, else once it has come, if
    // the view still shows the same article then. An empty id shows none.
    void showBookseller(const QString& booksellerId, MZRRecommendationCellView& view);
    // The record for the id, at once when kept, else once fetched (nothing on failure).
    void reviewerWithId(const QString& booksellerId, std::function<void(const std::shared_ptr<MZRReviewer>&)> done);
    // Forgets the records; answers of fetches still out are dropped.
    void clear();

    // Fetches started so far.
    int fetchCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
