#pragma once

#include "GVKFloatingAlert.h"

#include "foundation/Error.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class MZRWebShopCategoryTreeLoaderDelegate;

namespace platform {
struct Notification;
namespace ui {
class ViewController;
}
} // namespace platform

// The category tree of a shop start page, the same on phone and tablet: loaded when the
// object store has none, under the page's activity indicator; the offline alert with a
// retry when that fails, gone as soon as a tree is there, also one that another screen
// loaded while the page was covered (the page hears the tree's notice only while shown).
class MZRWebShopCategoryTreeLoader : public QObject {
    Q_OBJECT

public:
    // `screen` carries the activity indicator; both outlive the loader or take it along.
    MZRWebShopCategoryTreeLoader(platform::ui::ViewController& screen, MZRWebShopCategoryTreeLoaderDelegate& delegate,
                                 QObject* parent = nullptr);
    ~MZRWebShopCategoryTreeLoader() override;

    // From the page's loadUnloadedData: starts the tree load when there is no tree (or
    // leaves it to the set-up, see there), else ends an offline alert left from before;
    // then hears the tree's notice, the set-up's end and the application's activation
    // (which runs the page's loadUnloadedData) until the page leaves.
    void loadCategoryTreeIfNeeded();
    void stopObserving();
    void categoryTreeLoadingFinished(const platform::Notification& notification);
    void backendLoadingFinished(const platform::Notification& notification);

    // The identifier of the failure alert last shown (the offline or the load-error
    // alert); empty before the first failure.
    const QString& offlineAlertIdentifier() const { return m_offlineAlertIdentifier; }

private:
    void observe();
    void removeOfflineAlert();
    // The offline alert, or the load-error alert for a server or data fault.
    GVKFloatingAlert failureAlert(const platform::Error& error);

    QPointer<platform::ui::ViewController> m_screen;
    MZRWebShopCategoryTreeLoaderDelegate& m_delegate;
    QMetaObject::Connection m_activation;
    QString m_offlineAlertIdentifier;
};
