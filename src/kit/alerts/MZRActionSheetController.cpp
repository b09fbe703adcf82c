/*
 * Gives the alert wrapper its action sheet form and lets it point at a view or a bar button item.
 * Both popover methods first set the presentation style and the anchor on the platform controller,
 * then leave the showing to the base class, so the rules for a null controller and for a repeated
 * show are the same as for a plain alert.
 */
#include "MZRActionSheetController.h"

#include "ui/AlertController.h"
#include "ui/PopoverPresentationController.h"
#include "ui/View.h"

std::shared_ptr<MZRActionSheetController> MZRActionSheetController::controllerWithTitle(const QString& title,
                                                                                       const QString& message)
{
    return std::make_shared<MZRActionSheetController>(title, message);
}

MZRActionSheetController::MZRActionSheetController(const QString& title, const QString& message)
    : MZRAlertController(title, message, true)
{
}

void MZRActionSheetController::showOnViewControllerAsPopoverFromView(platform::ui::ViewController* controller,
                                                                     platform::ui::View* anchor)
{
    // Null once the platform sheet has been deleted; the call below then shows nothing either.
    if (platform::ui::AlertController* sheet = alertController()) {
        sheet->setModalPresentationStyle(platform::ui::ViewController::ModalPresentationStyle::Popover);
        platform::ui::PopoverPresentationController* popover = sheet->popoverPresentationController();
        popover->setSourceView(anchor);
        popover->setSourceRect(QRectF()); // the anchor's bounds, whatever they become
    }
    showOnViewController(controller);
}

void MZRActionSheetController::showOnViewControllerAsPopoverFromBarButtonItem(platform::ui::ViewController* controller,
                                                                              platform::ui::View* barButtonItem)
{
    if (platform::ui::AlertController* sheet = alertController()) {
        sheet->setModalPresentationStyle(platform::ui::ViewController::ModalPresentationStyle::Popover);
        // The anchor has to be in place before the sheet is presented, so showing comes last.
        sheet->popoverPresentationController()->setBarButtonItem(barButtonItem);
    }
    showOnViewController(controller);
}
