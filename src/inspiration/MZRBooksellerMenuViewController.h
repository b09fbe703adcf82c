#pragma once

#include "MZRBaseViewController.h"
#include "MZRBooksellerMenuTableViewController.h"
#include "MZRFirstLoadReporting.h"

#include <QPointer>

// The bookseller's tab on the phone: the bookseller menu fills it.
class MZRBooksellerMenuViewController : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRBooksellerMenuViewController(QObject* parent = nullptr);
    ~MZRBooksellerMenuViewController() override;

    // Made when the view loads.
    MZRBooksellerMenuTableViewController* menuTableViewController() const { return m_menu; }
    // Until the menu's first name request is answered.
    bool isLoadingFirstContent() const override { return !m_menu || !m_menu->hasAnsweredName(); }

protected:
    void viewDidLoad() override;
    // The menu hears the tab's appearances.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    QPointer<MZRBooksellerMenuTableViewController> m_menu;
};
