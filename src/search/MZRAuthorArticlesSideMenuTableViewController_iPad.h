#pragma once

#include "MZRSideMenuTableViewController_iPad.h"

// The tablet side menu of an author's or performer's list: only the header's sort,
// layout and pin controls and the hit count.
class MZRAuthorArticlesSideMenuTableViewController_iPad : public MZRSideMenuTableViewController_iPad {
    Q_OBJECT

public:
    using MZRSideMenuTableViewController_iPad::MZRSideMenuTableViewController_iPad;

    const QString& activeSortOptionParameterValue() const { return m_activeSortOptionParameterValue; }
    void setActiveSortOptionParameterValue(const QString& value) { m_activeSortOptionParameterValue = value; }
    // The bootstrap's option of that value; none when the bootstrap lacks it.
    std::shared_ptr<MZRSortOption> activeSortOption() const override;

private:
    QString m_activeSortOptionParameterValue;
};
