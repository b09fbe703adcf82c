/*
 * Wraps the phone's developer screen for the tablet: the public constructor makes that screen, the
 * private one hands it to the base class, and the tab bar item and the insets come from it or go
 * to it.
 */
#include "MZRTestDebugViewController_iPad.h"

#include "MZRTestDebugViewController.h"

#include "ui/ScrollView.h"

MZRTestDebugViewController_iPad::MZRTestDebugViewController_iPad(QObject* parent)
    : MZRTestDebugViewController_iPad(new MZRTestDebugViewController, parent)
{
}

MZRTestDebugViewController_iPad::MZRTestDebugViewController_iPad(MZRTestDebugViewController* debugViewController,
                                                                 QObject* parent)
    : MZRBaseSearchViewController_iPad(debugViewController, parent)
    , m_debugViewController(debugViewController)
{
    // Copied once here, so a later change of the child's title does not reach this screen.
    setTitle(m_debugViewController->title());
}

platform::ui::TabBarItem* MZRTestDebugViewController_iPad::tabBarItem() { return m_debugViewController->tabBarItem(); }

void MZRTestDebugViewController_iPad::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // The child's view is loaded with this view, which asks for the insets.
    m_debugViewController->view();
    m_debugViewController->setViewContentInsetWithProposedInsets(insets);
}
