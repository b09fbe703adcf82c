#include "MZRMyListsViewController_iPad.h"

#include "MZRMyListsViewController.h"

#include <utility>

MZRMyListsViewController_iPad::MZRMyListsViewController_iPad(QObject* parent)
    : MZRBaseSearchViewController_iPad(new MZRMyListsViewController, parent)
{
}

MZRMyListsViewController* MZRMyListsViewController_iPad::myListsViewController() const
{
    return qobject_cast<MZRMyListsViewController*>(contentController());
}

void MZRMyListsViewController_iPad::setInitialTab(const QString& initialTab)
{
    m_initialTab = initialTab;
    // Already shown: handed on at once, as no appearance follows.
    if (isViewLoaded() && view()->isVisible())
        handOnInitialTab();
}

void MZRMyListsViewController_iPad::handOnInitialTab()
{
    // Handed on once, as the phone reads it once: a later appearance keeps the page the
    // user chose. The child selects the page in its own appearance, or at once when shown.
    if (MZRMyListsViewController* child = myListsViewController(); child && !m_initialTab.isNull())
        child->setValueForKey(QStringLiteral("initialTab"), std::exchange(m_initialTab, QString()));
}

void MZRMyListsViewController_iPad::viewWillAppear(bool animated)
{
    MZRBaseSearchViewController_iPad::viewWillAppear(animated);
    handOnInitialTab();
}
