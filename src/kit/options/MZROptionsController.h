#pragma once

#include "MZRComplexOptionsTableViewController.h"
#include "MZRSimpleOptionsTableViewController.h"

#include <QMarginsF>

#include <functional>

namespace platform::ui {
class BarButtonItem;
}

// Opens the option lists of the list screens (sort orders, filters, subcategories) as
// a sheet that slides up over the whole app, from the key window's root screen. All
// sheets share one navigation controller, so there is one sheet at a time. Choices come
// back through the handlers at once; the completion runs after the sheet is gone,
// whatever closed it.
class MZROptionsController {
public:
    using Options = MZRBaseOptionsTableViewController::Options;
    using SelectionHandler = std::function<void(const QSet<QString>& selectedOptions)>;
    using Completion = std::function<void()>;

    // Presenter options of every sheet.
    static constexpr double kParentAlpha = 0.3;
    static constexpr double kAnimationDuration = 0.2;
    static constexpr qsizetype kLandscapeLines = 4;
    static constexpr double kSingleChoiceCloseDelay = 0.5;

    MZROptionsController() = delete;

    // Checkmarks; a single choice closes the sheet half a second later.
    static void showSimpleOptions(const Options& options, const QString& title, qsizetype minLines, qsizetype maxLines,
                                  const QSet<QString>& checkedOptions, bool allowsMultipleSelection,
                                  const QMarginsF& contentInsets, SelectionHandler changeHandler, Completion completion);
    // Rows that lead on; the choice closes the sheet at once. The left item may be null.
    static void showNavigationOptions(const Options& options, const QString& title,
                                      const QHash<QString, QString>& detailTexts, qsizetype minLines,
                                      qsizetype maxLines, const QMarginsF& contentInsets,
                                      platform::ui::BarButtonItem* leftNavigationItem,
                                      SelectionHandler selectionHandler, Completion completion);
    // The two-level list, which the caller keeps to disable and refill it while it loads.
    static MZRComplexOptionsTableViewController*
    showComplexOptions(const Options& options, const MZRComplexOptionsTableViewController::SubOptions& subOptions,
                       const MZRComplexOptionsTableViewController::SubOptionsDetailTexts& subOptionsDetailTexts,
                       const QString& title, qsizetype minLines, qsizetype maxLines,
                       const MZRComplexOptionsTableViewController::SelectedOptions& checkedOptions,
                       const QMarginsF& contentInsets, MZRComplexOptionsTableViewController::OptionsChangedBlock changeHandler,
                       Completion completion);

    // Closes an open sheet first, then shows the list.
    static void closeModalViewAndOpenNew(MZRBaseOptionsTableViewController* controller, const QMarginsF& contentInsets);
    static void showViewController(MZRBaseOptionsTableViewController* controller, const QMarginsF& contentInsets);
};
