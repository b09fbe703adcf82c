#pragma once

#include "MZRBaseViewController.h"

#include "ui/NavigationController.h"

#include <QPointer>

// The container of every tab. It stands in for its root screen towards the tab bar:
// shows the root's tab item, answers the root's identifier and passes values set on
// it by name to the root, so a tab is found and configured by identifier.
class MZRNavigationController : public platform::ui::NavigationController, public MZRBaseViewControllerProtocol {
    Q_OBJECT

public:
    explicit MZRNavigationController(platform::ui::ViewController* rootViewController, QObject* parent = nullptr);

    // The screen the container was made with. It stays set while the tab bar moves the
    // container's screens into its More list.
    platform::ui::ViewController* rootViewController() const { return m_rootViewController.data(); }

    platform::ui::TabBarItem* tabBarItem() override;
    // The root's identifier; empty, with a warning, for a root that is no base screen.
    QString viewControllerIdentifier() const override;
    // The screens inside follow the text size themselves.
    void contentSizeDidChangeToSizeCategory(const QString& category) override { Q_UNUSED(category); }

protected:
    bool setValueForUndefinedKey(const QString& key, const QVariant& value) override;
    QVariant valueForUndefinedKey(const QString& key) const override;

private:
    QPointer<platform::ui::ViewController> m_rootViewController;
};

// The first screen of the stack; for an emptied tab stack its kept root, else none.
platform::ui::ViewController* mzr_rootViewController(const platform::ui::NavigationController* navigationController);
