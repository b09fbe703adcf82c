#pragma once

#include "MZRBaseViewController.h"

#include <QStringList>

// Stands in for a screen of a feature that is not in this build yet, so the tab bar
// and the app URLs find every screen by its name. Titled by the name it stands for
// when the appearance has no title for it.
class MZRPlaceholderViewController : public MZRBaseViewController {
    Q_OBJECT

public:
    // Without a title, the appearance's title for the name, or else the name itself.
    explicit MZRPlaceholderViewController(const QString& standInClassName, const QString& title = {},
                                          QObject* parent = nullptr);

    QString className() const override { return m_standInClassName; }
    void setLocalizedTitleByControllerIdentifier() override;

    // Registers a stand-in for each name that has no screen registered yet.
    static void registerPlaceholdersForClassNames(const QStringList& classNames);

protected:
    void loadView() override;

private:
    QString m_standInClassName;
};
