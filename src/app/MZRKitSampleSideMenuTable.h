#pragma once

#include "MZRSideMenuTableViewController_iPad.h"

// Developer builds: the side menu of MZRKitSampleSideMenu, with a few filters made in the
// object store and sort options of its own; it keeps the chosen sort order itself.
class MZRKitSampleSideMenuTable : public MZRSideMenuTableViewController_iPad {
    Q_OBJECT

public:
    explicit MZRKitSampleSideMenuTable(QObject* parent = nullptr);

    std::shared_ptr<MZRSortOption> activeSortOption() const override;
    void activeSortOptionChanged(const QString& parameterValue) override;

private:
    QString m_sortOrder = QStringLiteral("relevance");
};
