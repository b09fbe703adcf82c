#pragma once

#include "MZRBaseViewController.h"

class MZRComplexOptionsTableViewController;

// Developer builds: buttons that open a simple, a navigation and a two-level option
// sheet, opened with `--screen MZRKitSampleOptions`. The choices show in a line of text.
class MZRKitSampleOptions : public MZRBaseViewController {
    Q_OBJECT

public:
    explicit MZRKitSampleOptions(QObject* parent = nullptr);

    void openSortOrders();
    void openCategories();
    void openFilters();

protected:
    void viewDidLoad() override;

private:
    void showResult(const QString& text);

    QString m_sortOrder = QStringLiteral("relevance");
    QHash<QString, QString> m_filters;
};
