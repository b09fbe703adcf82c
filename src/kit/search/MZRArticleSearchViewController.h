#pragma once

#include <QString>

// A tab screen with a search field that shows the term last searched in the modal search.
class MZRArticleSearchViewController {
public:
    virtual ~MZRArticleSearchViewController() = default;
    virtual void updateSearchBarWithTerm(const QString& term) = 0;
};
