#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

namespace platform::ui {
class View;
class ViewController;
}

// Sheets that slide up from the bottom edge of a screen over a dark, tappable overlay
// (the option sheets). The state of a presentation lives in one QVSemiModalPresenter
// held by the presenting controller.

// The option keys; values are numbers.
struct QVSemiModalOptionKeysRecord {
    // Show on the topmost ancestor of the presenting controller; default NO.
    QString traverseParentHierarchy;
    // Seconds of every show and hide animation; default 0.5.
    QString animationDuration;
    // Opacity of the black overlay; default 0.5.
    QString parentAlpha;
    // Opacity of the sheet's shadow; default 0.5.
    QString shadowOpacity;
    // Sheet heights in points; without them the sheet keeps the height it has.
    QString portraitHeight;
    QString landscapeHeight;
};

inline const QVSemiModalOptionKeysRecord QVSemiModalOptionKeys = {
    QStringLiteral("QVSemiModalOptionTraverseParentHierarchy"),
    QStringLiteral("QVSemiModalOptionAnimationDuration"),
    QStringLiteral("QVSemiModalOptionParentAlpha"),
    QStringLiteral("QVSemiModalOptionShadowOpacity"),
    QStringLiteral("QVSemiModalOptionPortraitHeight"),
    QStringLiteral("QVSemiModalOptionLandscapeHeight"),
};

// Posted with the presenting controller as sender: once the sheet is fully up, and
// once the overlay has faded out.
inline const QString kSemiModalDidShowNotification = QStringLiteral("kSemiModalDidShowNotification");
inline const QString kSemiModalDidHideNotification = QStringLiteral("kSemiModalDidHideNotification");

// Tags of the views added to the target view.
inline constexpr int kQVSemiModalOverlayTag = 10001;
inline constexpr int kQVSemiModalSheetBackgroundTag = 10002;

// Adds the controller as a child of the target controller and shows its view as a
// sheet. The completion runs once the sheet is fully up; the dismiss block when the
// sheet has been removed, whoever closed it.
void presentSemiViewController(platform::ui::ViewController& presenting, platform::ui::ViewController* controller,
                               const QVariantMap& options = {}, std::function<void()> completion = {},
                               std::function<void()> dismissBlock = {});
// Shows a bare view as a sheet; a view already shown in a sheet of the target stays as
// it is.
void presentSemiView(platform::ui::ViewController& presenting, platform::ui::View* view,
                     const QVariantMap& options = {}, std::function<void()> completion = {});
// Sent to the presenting controller or to any controller inside the sheet. A request
// while a dismissal runs waits for it: the dismiss block runs once, and the request's
// completion after the running one's.
void dismissSemiModalViewWithCompletion(platform::ui::ViewController& controller, std::function<void()> completion);
void dismissSemiModalView(platform::ui::ViewController& controller);

// The controller that owns a view: from its superview (the view itself without one)
// up the view tree to the first controller's root view; a tab bar controller answers
// its selected controller.
platform::ui::ViewController* containingViewController(platform::ui::View* view);
platform::ui::ViewController* traverseResponderChainForUIViewController(platform::ui::View* view);
