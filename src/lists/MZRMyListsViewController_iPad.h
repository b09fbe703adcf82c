#pragma once

#include "MZRBaseSearchViewController_iPad.h"

#include <QString>

class MZRMyListsViewController;

// The My lists tab on the tablet: the phone's tab screen under the tablet search bar. It
// hands `initialTab` to it at its next appearance, once.
class MZRMyListsViewController_iPad : public MZRBaseSearchViewController_iPad {
    Q_OBJECT
    Q_PROPERTY(QString initialTab READ initialTab WRITE setInitialTab)

public:
    explicit MZRMyListsViewController_iPad(QObject* parent = nullptr);

    QString initialTab() const { return m_initialTab; }
    void setInitialTab(const QString& initialTab);

    MZRMyListsViewController* myListsViewController() const;

protected:
    void viewWillAppear(bool animated) override;

private:
    void handOnInitialTab();

    QString m_initialTab;
};
