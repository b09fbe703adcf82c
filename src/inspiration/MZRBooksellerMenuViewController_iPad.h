#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBooksellerMenuCollectionViewController_iPad.h"
#include "MZRFirstLoadReporting.h"

#include <QPointer>

// The bookseller's tab on the tablet: the search field in the bar over the one page of
// the bookseller's menu and lists.
class MZRBooksellerMenuViewController_iPad : public MZRBaseSearchViewController_iPad, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRBooksellerMenuViewController_iPad(QObject* parent = nullptr);
    ~MZRBooksellerMenuViewController_iPad() override;

    // Made when the view loads.
    MZRBooksellerMenuCollectionViewController_iPad* page() const { return m_page; }
    // Until the page has the bookseller's name and their first list.
    bool isLoadingFirstContent() const override { return !m_page || !m_page->hasFirstContent(); }

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    QPointer<MZRBooksellerMenuCollectionViewController_iPad> m_page;
};
