#pragma once

#include "MZRBaseSearchViewController_iPad.h"

class MZRTestDebugViewController;

// The developer tab on the tablet: the phone screen as a child filling the view, below
// the search field of the tablet's tab screens.
class MZRTestDebugViewController_iPad : public MZRBaseSearchViewController_iPad, public MZRContentInsetsHook {
    Q_OBJECT

public:
    explicit MZRTestDebugViewController_iPad(QObject* parent = nullptr);

    MZRTestDebugViewController* debugViewController() const { return m_debugViewController; }

    // Those of the phone screen.
    platform::ui::TabBarItem* tabBarItem() override;
    // Into the phone screen's scroll view.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

private:
    explicit MZRTestDebugViewController_iPad(MZRTestDebugViewController* debugViewController, QObject* parent);

    MZRTestDebugViewController* m_debugViewController = nullptr;
};
