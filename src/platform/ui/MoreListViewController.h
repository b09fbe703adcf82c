#pragma once

#include "ui/ViewController.h"

#include <QList>
#include <QPointer>

namespace platform::ui {

class Button;
class ScrollView;

// The list a tab bar controller shows under its "Mehr" item: one row per tab that
// does not fit on the bar, with the tab's icon and title. A tapped row is reported
// by rowSelected(); the tab bar controller shows that tab. The tab bar controller
// owns the tabs; the list only points at them.
class MoreListViewController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 44;
    static constexpr double kBadgeHeight = 18;
    static inline const QString kTitle = QStringLiteral("Mehr");
    static inline const QString kEditTitle = QStringLiteral("Bearbeiten");

    explicit MoreListViewController(QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers);
    // The row that shows the tab; nullptr when the tab has no row.
    Button* rowForViewController(const ViewController* controller);

    // With an action, the navigation bar shows "Bearbeiten" on the right and runs it.
    void setEditAction(std::function<void()> action);

Q_SIGNALS:
    void rowSelected(platform::ui::ViewController* controller);

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    // Rows are made while the list shows, else when it is next about to: the tab bar
    // sets its tabs several times while the app starts, behind a list nobody sees.
    void reloadRows();
    void makeRowsIfStale();
    void makeRows();

    QList<QPointer<ViewController>> m_controllers;
    QList<Button*> m_rows;
    // Each row follows its tab's item (a badge changed while the list shows).
    QList<QMetaObject::Connection> m_itemConnections;
    // Scrolls: rows past a short window (a phone turned to landscape) stay in reach.
    ScrollView* m_content = nullptr;
    bool m_rowsStale = false;
};

} // namespace platform::ui
