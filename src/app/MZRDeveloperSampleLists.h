#pragma once

#include <QString>

#include <functional>

// Developer builds: fills the local lists with articles of the local backend
// (`--sample-lists N`), so the cart, the wish list and the histories have something to
// show: the first N articles go on the cart, the next N on the wish list (an article is
// on one of them only), the first N on both histories, dated one day apart back from now.
class MZRDeveloperSampleLists {
public:
    // The articles' ids: the backend's hand-written articles first, then generated ones.
    static QStringList articleIds(int count);
    // Asks the article service for 2 N articles and fills the lists; the completion gets
    // an empty text, or what failed. Needs the backend set-up to have ended.
    static void fill(int count, std::function<void(const QString& problem)> completion);
};
