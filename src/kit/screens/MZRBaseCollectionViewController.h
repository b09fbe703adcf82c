#pragma once

#include "GVKFloatingAlertsViewControllerDelegate.h"
#include "MZRBaseCollectionViewControllerDelegate.h"
#include "MZRBaseViewController.h"

#include "ui/CollectionViewController.h"
#include "ui/CollectionViewFlowLayout.h"

#include <QMarginsF>
#include <QPointer>

#include <memory>

class GVKFloatingAlertsViewController;
class MZRCollectionViewDataSource;

// The base of every collection screen. Its floating alerts show in a strip just above
// the first item, inside the collection's top inset; its insets (bars, strip, tab bar)
// are applied before every appearance, alongside size changes and a main-queue turn
// after each alert added or removed. Before every appearance it loads what is not
// loaded yet (the base reloads). Tab item, title and text size are not its business.
class MZRBaseCollectionViewController : public platform::ui::CollectionViewController,
                                        public MZRBaseViewControllerProtocol,
                                        public MZRProposedContentInsetsProvider,
                                        public GVKFloatingAlertsViewControllerDelegate {
    Q_OBJECT

public:
    explicit MZRBaseCollectionViewController(
        std::shared_ptr<platform::ui::CollectionViewLayout> layout = std::make_shared<platform::ui::CollectionViewFlowLayout>(),
        QObject* parent = nullptr);

    // Handed to the collection view when the view loads, or at once when it is loaded;
    // without one the screen itself is the view's data source.
    std::shared_ptr<MZRCollectionViewDataSource> collectionDataSource() const { return m_collectionDataSource; }
    void setCollectionDataSource(std::shared_ptr<MZRCollectionViewDataSource> dataSource);
    // Told about reloads; not owned.
    MZRBaseCollectionViewControllerDelegate* controllerDelegate() const { return m_controllerDelegate; }
    void setControllerDelegate(MZRBaseCollectionViewControllerDelegate* delegate) { m_controllerDelegate = delegate; }

    // Made when the view loads.
    GVKFloatingAlertsViewController* floatingAlertsViewController() const;

    // Stored for subclasses, which give them meaning: the layout mode (0 grid, 1 list)
    // and extra content and indicator insets for their own inset method.
    unsigned layoutMode() const { return m_layoutMode; }
    void setLayoutMode(unsigned mode) { m_layoutMode = mode; }
    QMarginsF collectionViewContentInsetOffset() const { return m_collectionViewContentInsetOffset; }
    void setCollectionViewContentInsetOffset(const QMarginsF& offset) { m_collectionViewContentInsetOffset = offset; }
    QMarginsF scrollViewIndicatorInsetOffset() const { return m_scrollViewIndicatorInsetOffset; }
    void setScrollViewIndicatorInsetOffset(const QMarginsF& offset) { m_scrollViewIndicatorInsetOffset = offset; }

    // The plain class name, "_iPad" kept.
    QString viewControllerIdentifier() const override;
    void contentSizeDidChangeToSizeCategory(const QString& category) override { Q_UNUSED(category); }

    // The bars and the strip at the top, the tab bar at the bottom; puts the strip right
    // above the first item on the way.
    QMarginsF mzr_proposedViewContentInsets() override;
    // Like the table screens' (bars only when shown modally under a translucent bar),
    // and on the tablet no status bar, and no bar either for a full-screen presentation.
    double topBarHeight();

    // Reloads the collection and tells the delegate.
    virtual void reloadData();
    // Before every appearance: the base reloads; list screens start loading here.
    virtual void loadUnloadedData();

    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

    void didAddFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert& alert) override;
    void didRemoveFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;

protected:
    void viewDidLoad() override;
    virtual void setupFloatingAlerts();

private:
    // Through the screen's own inset method when it has one (MZRContentInsetsHook), else
    // straight to the collection view.
    void applyContentInsets();
    void applyContentInsetsLater();

    std::shared_ptr<MZRCollectionViewDataSource> m_collectionDataSource;
    MZRBaseCollectionViewControllerDelegate* m_controllerDelegate = nullptr;
    QPointer<GVKFloatingAlertsViewController> m_floatingAlertsViewController;
    unsigned m_layoutMode = 0;
    QMarginsF m_collectionViewContentInsetOffset;
    QMarginsF m_scrollViewIndicatorInsetOffset;
};
