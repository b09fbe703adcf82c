/*
 * Shows a screen in a form sheet whose close button runs dismissFromSuperViewAnimated. That method
 * calls the will-dismiss listener, queues the did-dismiss call and then dismisses. Both listeners
 * are looked up on the first screen of the stack, and a screen with neither interface is simply
 * closed.
 */
#include "MZRFormSheetViewController.h"

#include "MZRFormSheetRootViewController.h"
#include "MZROptionsBarButtonItem.h"
#include "MZROptionsNavigationBar.h"

#include "foundation/MainQueue.h"
#include "ui/NavigationItem.h"

#include <QPointer>

using platform::ui::ViewController;

MZRFormSheetViewController::MZRFormSheetViewController(ViewController* rootViewController, QObject* parent)
    : NavigationController(navigationBarClass<MZROptionsNavigationBar>(), rootViewController, parent)
{
    setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    if (!rootViewController)
        return;
    // If the sheet is already gone when the action runs, the guarded pointer is null and nothing
    // happens.
    auto* close = new MZROptionsBarButtonItem(platform::ui::BarButtonItem::SystemItem::Stop,
                                              [self = QPointer<MZRFormSheetViewController>(this)] {
                                                  if (self)
                                                      self->dismissFromSuperViewAnimated(true);
                                              });
    rootViewController->navigationItem()->setRightBarButtonItems({close});
}

void MZRFormSheetViewController::dismissFromSuperViewAnimated(bool animated)
{
    Q_UNUSED(animated);
    const QList<ViewController*> stack = viewControllers();
    // An empty stack gives a null root: the cast yields null, the queued call returns early and
    // the sheet just closes.
    QPointer<ViewController> root = stack.isEmpty() ? nullptr : stack.first();
    if (auto* listener = dynamic_cast<MZRFormSheetRootViewControllerWillDismiss*>(root.data()))
        listener->formSheetViewControllerWillDismiss(*this);
    // Queued before the dismissal queues the sheet's deletion: the screen hears of it
    // once the sheet is off the screen, while both still exist.
    platform::dispatchMainAsync([self = QPointer<MZRFormSheetViewController>(this), root] {
        // Either object may be deleted before the queue gets here, and the listener needs both.
        if (!self || !root)
            return;
        if (auto* listener = dynamic_cast<MZRFormSheetRootViewControllerDidDismiss*>(root.data()))
            listener->formSheetViewControllerDidDismiss(*self);
    });
    dismissViewController();
}
