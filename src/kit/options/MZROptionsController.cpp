/*
 * Builds the option lists and presents them as sheets in one shared navigation controller. Each
 * show method configures a new list; the simple and navigation lists pass through
 * closeModalViewAndOpenNew, which waits for an open sheet to close, while the complex list goes
 * straight to showViewController. There the list replaces the navigation stack, gets its insets
 * and sheet heights, and is marked open until the dismissal callback clears the mark and runs the
 * completion. That open mark is what tells the next call whether it has to wait.
 */
#include "MZROptionsController.h"

#include "MZROptionsNavigationControllerHolder.h"
#include "QVSemiModal.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QPointer>

#include <algorithm>
#include <memory>

using platform::ui::NavigationController;

void MZROptionsController::showSimpleOptions(const Options& options, const QString& title, qsizetype minLines,
                                             qsizetype maxLines, const QSet<QString>& checkedOptions,
                                             bool allowsMultipleSelection, const QMarginsF& contentInsets,
                                             SelectionHandler changeHandler, Completion completion)
{
    auto* list = new MZRSimpleOptionsTableViewController(options, checkedOptions, {}, minLines, maxLines);
    list->navigationItem()->setTitle(title);
    list->setCompletionBlock(std::move(completion));
    list->setOptionsChangedBlock(std::move(changeHandler));
    list->setAllowsMultipleSelection(allowsMultipleSelection);
    // Only a single choice makes the list leave by itself, so a multiple-choice list needs no
    // delay. The delay leaves the new checkmark in view before the sheet goes.
    if (!allowsMultipleSelection)
        list->setCloseDelay(kSingleChoiceCloseDelay);
    closeModalViewAndOpenNew(list, contentInsets);
}

void MZROptionsController::showNavigationOptions(const Options& options, const QString& title,
                                                 const QHash<QString, QString>& detailTexts, qsizetype minLines,
                                                 qsizetype maxLines, const QMarginsF& contentInsets,
                                                 platform::ui::BarButtonItem* leftNavigationItem,
                                                 SelectionHandler selectionHandler, Completion completion)
{
    auto* list = new MZRSimpleOptionsTableViewController(options, {}, detailTexts, minLines, maxLines);
    list->navigationItem()->setLeftBarButtonItem(leftNavigationItem);
    list->navigationItem()->setTitle(title);
    list->setCompletionBlock(std::move(completion));
    list->setOptionsChangedBlock(std::move(selectionHandler));
    // The closing after a choice comes from single selection, not from navigation mode, which only
    // swaps the checkmarks for arrows.
    list->setAllowsMultipleSelection(false);
    list->setNavigationMode(true);
    closeModalViewAndOpenNew(list, contentInsets);
}

MZRComplexOptionsTableViewController* MZROptionsController::showComplexOptions(
    const Options& options, const MZRComplexOptionsTableViewController::SubOptions& subOptions,
    const MZRComplexOptionsTableViewController::SubOptionsDetailTexts& subOptionsDetailTexts, const QString& title,
    qsizetype minLines, qsizetype maxLines, const MZRComplexOptionsTableViewController::SelectedOptions& checkedOptions,
    const QMarginsF& contentInsets, MZRComplexOptionsTableViewController::OptionsChangedBlock changeHandler,
    Completion completion)
{
    auto* list = new MZRComplexOptionsTableViewController(options, subOptions, subOptionsDetailTexts, checkedOptions,
                                                          minLines, maxLines);
    list->navigationItem()->setTitle(title);
    list->setCompletionBlock(std::move(completion));
    list->setOptionsChangedBlock(std::move(changeHandler));
    showViewController(list, contentInsets);
    return list;
}

void MZROptionsController::closeModalViewAndOpenNew(MZRBaseOptionsTableViewController* controller,
                                                    const QMarginsF& contentInsets)
{
    // Asked without creating: if no controller exists yet, no sheet can be open.
    NavigationController* navigation = MZROptionsNavigationControllerHolder::shared().navigationController(false);
    auto* open = navigation ? qobject_cast<MZRBaseOptionsTableViewController*>(navigation->topViewController()) : nullptr;
    if (open && open->isOpen()) {
        // Held until it is shown, so that a close that never completes (its screen gone
        // meanwhile) frees the list.
        auto next = std::make_shared<std::unique_ptr<MZRBaseOptionsTableViewController>>(controller);
        // The shared_ptr keeps the lambda copyable, which a captured unique_ptr would not.
        // release() hands the list on and leaves null behind, so a second run of the callback
        // shows nothing.
        open->closeWithCompletion([next, contentInsets] {
            if (*next)
                showViewController(next->release(), contentInsets);
        });
        return;
    }
    showViewController(controller, contentInsets);
}

void MZROptionsController::showViewController(MZRBaseOptionsTableViewController* controller,
                                              const QMarginsF& contentInsets)
{
    if (!controller)
        return;
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    platform::ui::ViewController* presenting = window ? window->rootViewController() : nullptr;
    if (!presenting) {
        MZR_LOG_ERROR(QStringLiteral("no window to show the options in"));
        // This method takes over the list, so with nowhere to present it the list is freed here.
        delete controller;
        return;
    }
    NavigationController* navigation = MZROptionsNavigationControllerHolder::shared().navigationController(true);
    // Replaces the whole stack, so a second-level list pushed in an earlier sheet does not come
    // back.
    navigation->setViewControllers({controller}, false);

    // Callers take the tab bar's height off the bottom, against an inset the phone platform
    // gives a list over a tab bar. Nothing adds that inset here, and the sheet covers the
    // bar: kept, it would hold the last rows out of reach (the reset row of a landscape
    // sheet, which shows four rows, stayed cut in half).
    QMarginsF insets = contentInsets;
    // A bottom inset of -49 becomes 0, while 20 stays 20; the other three sides pass through
    // unchanged.
    insets.setBottom(std::max(0.0, insets.bottom()));
    platform::ui::TableView* table = controller->tableView();
    table->setScrollIndicatorInsets(insets);
    // The extra bottom space goes to the content only, after the clamp, so the scroll indicator
    // keeps the plain insets.
    table->setContentInset(insets + QMarginsF(0, 0, 0, MZRBaseOptionsTableViewController::kBottomSpace));

    // The sheet holds the bar as well as the list, so the bar's height is added to the frame and
    // to both sheet heights. With a 44 point bar, a list 300 high needs a sheet of 344.
    const double barHeight = navigation->navigationBar()->frame().height();
    const QRectF listFrame = controller->view()->frame();
    navigation->view()->setFrame(QRectF(listFrame.topLeft(), QSizeF(listFrame.width(), listFrame.height() + barHeight)));

    const QVariantMap options{
        {QVSemiModalOptionKeys.parentAlpha, kParentAlpha},
        {QVSemiModalOptionKeys.animationDuration, kAnimationDuration},
        {QVSemiModalOptionKeys.portraitHeight, controller->heightForCurrentContent() + barHeight},
        {QVSemiModalOptionKeys.landscapeHeight, controller->heightForNumberOfLines(kLandscapeLines) + barHeight},
    };
    // Open while its sheet is up, so that a new sheet closes this one first.
    controller->setOpen(true);
    // The callback may run after the list is deleted; the guarded pointer then skips it.
    QPointer<MZRBaseOptionsTableViewController> list(controller);
    presentSemiViewController(*presenting, navigation, options, {}, [list] {
        if (!list)
            return;
        // Cleared before the completion runs: a completion that opens another list would otherwise
        // find this one still open and try to close it again.
        list->setOpen(false);
        // A local copy, so the function stays alive even if the completion deletes the list.
        if (std::function<void()> completion = list->completionBlock())
            completion();
    });
}
