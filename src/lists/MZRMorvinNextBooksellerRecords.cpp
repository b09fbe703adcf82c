/*
 * Looks up bookseller records by id, keeps the ones found and puts them into recommendation cells.
 * A cell is marked with its request, then filled from the kept records or once a fetch answers,
 * provided it still shows the same request. Callers asking for an id already being fetched join
 * its waiting list instead of starting another fetch. Kept records, waiting callers and the
 * generation sit in one shared state, which pending fetches refer to only weakly.
 */
#include "MZRMorvinNextBooksellerRecords.h"

#include "MZRBackendService.h"
#include "MZRJSONMapping.h"
#include "MZRRecommendationCellView.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"

#include <QPointer>

namespace {

// What a view was last asked to show: its article and the bookseller.
const char* const kRequestProperty = "mzrBooksellerRequest";

// Joins article id and bookseller id, so article 42 with bookseller 7 gives "42/7"; a view without
// an article counts as 0.
QString requestToken(const MZRRecommendationCellView& view, const QString& booksellerId)
{
    const auto& article = view.article();
    const qint64 articleId = article ? mzr_number::integerValue(article->artikelId()) : 0;
    return QString::number(articleId) + u'/' + booksellerId;
}

} // namespace

// An entry in waiting means a fetch for that id is under way. The generation rises with each
// clear, which tells answers to older fetches apart.
struct MZRMorvinNextBooksellerRecords::State {
    Fetch fetch;
    QHash<QString, std::shared_ptr<MZRReviewer>> records;
    QHash<QString, std::vector<std::function<void(const std::shared_ptr<MZRReviewer>&)>>> waiting;
    quint64 generation = 0;
    int fetches = 0;
};

MZRMorvinNextBooksellerRecords::MZRMorvinNextBooksellerRecords()
    : MZRMorvinNextBooksellerRecords([](const QString& booksellerId, std::function<void(const std::shared_ptr<MZRReviewer>&)> done) {
        MZRBackendService::reviewerWithId(booksellerId, [done](const std::shared_ptr<MZRReviewer>& reviewer,
                                                               const MZRBackendService::Articles&, const platform::Error&) {
            done(reviewer);
        });
    })
{
}

MZRMorvinNextBooksellerRecords::MZRMorvinNextBooksellerRecords(Fetch fetch) : m_state(std::make_shared<State>())
{
    m_state->fetch = std::move(fetch);
}

MZRMorvinNextBooksellerRecords::~MZRMorvinNextBooksellerRecords() = default;

std::shared_ptr<MZRReviewer> MZRMorvinNextBooksellerRecords::cachedReviewer(const QString& booksellerId) const
{
    return m_state->records.value(booksellerId);
}

void MZRMorvinNextBooksellerRecords::showBookseller(const QString& booksellerId, MZRRecommendationCellView& view)
{
    const QString token = requestToken(view, booksellerId);
    // Set before the early returns, so an answer still pending for the view's former request no
    // longer matches, even when the new id is empty or already kept.
    view.setProperty(kRequestProperty, token);
    if (booksellerId.isEmpty()) {
        view.setReviewer(nullptr);
        return;
    }
    if (const auto kept = cachedReviewer(booksellerId)) {
        view.setReviewer(kept);
        return;
    }
    // No avatar of an earlier article while this one's is on its way.
    view.setReviewer(nullptr);
    QPointer<MZRRecommendationCellView> target(&view);
    reviewerWithId(booksellerId, [target, token, booksellerId](const std::shared_ptr<MZRReviewer>& reviewer) {
        // The stored token catches a later request on a reused view; the recomputed one catches a
        // view whose article changed without a new request.
        if (target && target->property(kRequestProperty).toString() == token
            && requestToken(*target, booksellerId) == token)
            target->setReviewer(reviewer);
    });
}

void MZRMorvinNextBooksellerRecords::reviewerWithId(const QString& booksellerId,
                                                    std::function<void(const std::shared_ptr<MZRReviewer>&)> done)
{
    if (booksellerId.isEmpty())
        return;
    if (const auto kept = cachedReviewer(booksellerId)) {
        if (done)
            done(kept);
        return;
    }
    auto& waiting = m_state->waiting[booksellerId];
    // Queued before the fetch starts, so an answer given at once still finds its caller.
    waiting.push_back(std::move(done));
    // Only the first caller for an id starts the fetch; the others wait for its answer.
    if (waiting.size() > 1)
        return;
    ++m_state->fetches;
    std::weak_ptr<State> weakState = m_state;
    const quint64 generation = m_state->generation;
    m_state->fetch(booksellerId, [weakState, generation, booksellerId](const std::shared_ptr<MZRReviewer>& reviewer) {
        const auto state = weakState.lock();
        // A fetch begun in generation 0 and answered after a clear meets generation 1 and is
        // dropped. Otherwise it would bring back a cleared record and use up callers that queued
        // since.
        if (!state || state->generation != generation)
            return;
        // Taken out before the null check, so a failed fetch leaves no entry behind and the next
        // request fetches again. The callers waiting on the failed one are not called.
        const auto callbacks = state->waiting.take(booksellerId);
        if (!reviewer)
            return;
        // Kept before the callbacks run, so one that asks for the same id again is served without
        // a fetch.
        state->records.insert(booksellerId, reviewer);
        for (const auto& callback : callbacks) {
            if (callback)
                callback(reviewer);
        }
    });
}

void MZRMorvinNextBooksellerRecords::clear()
{
    // Running fetches are not stopped; the new generation makes their answers count for nothing.
    // Waiting callers are dropped without a call, and the fetch count goes on.
    ++m_state->generation;
    m_state->records.clear();
    m_state->waiting.clear();
}

int MZRMorvinNextBooksellerRecords::fetchCount() const { return m_state->fetches; }
