/*
 * Slides a view up over a darkened target view and takes it down again. Presenting registers the
 * options, wraps the view in a tagged background and adds overlay, shadow and background to the
 * target; dismissing finds overlay and background by their tags in the target that the last
 * registered options choose. The free functions route a request to the right controller's
 * presenter, following a link kept on the presented view. A shared Dismissal record marks a
 * running dismissal, collects the requests made meanwhile and lets the end of the slide see
 * whether a newer presentation has begun.
 */
#include "QVSemiModalPresenter.h"

#include "QVSemiModal.h"
#include "QVSemiModalOverlayView.h"
#include "QVSemiModalShadowView.h"

#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/ViewController.h"

#include <QEvent>

#include <memory>
#include <utility>

using platform::ui::View;
using platform::ui::ViewController;

namespace {

const QString kPresenterName = QStringLiteral("QVSemiModalPresenter");
// Kept on a presented view: the controller that presented it.
const QString kPresentingControllerKey = QStringLiteral("QVSemiModalPresentingController");
constexpr double kRotationDuration = 0.2;

// Climbs to the view that has no superview; null in gives null out.
View* rootOf(View* view)
{
    while (view && view->superview())
        view = view->superview();
    return view;
}

// The mode is set on the root of the tree, since the target may itself be a subview with other
// views around it.
void setWindowTintDimmed(View* target, bool dimmed)
{
    if (View* root = rootOf(target))
        root->setTintAdjustmentMode(dimmed ? View::TintAdjustmentMode::Dimmed : View::TintAdjustmentMode::Automatic);
}

} // namespace

// The controller becomes the QObject parent and so owns the presenter; the name is what
// presenterOf searches for.
QVSemiModalPresenter::QVSemiModalPresenter(ViewController& controller)
    : QObject(&controller)
{
    setObjectName(kPresenterName);
}

QVSemiModalPresenter* QVSemiModalPresenter::presenterOf(ViewController& controller, bool create)
{
    // Direct children only: a presenter deeper in the object tree belongs to another controller
    // and holds the state of another sheet.
    auto* presenter = controller.findChild<QVSemiModalPresenter*>(kPresenterName, Qt::FindDirectChildrenOnly);
    if (!presenter && create)
        presenter = new QVSemiModalPresenter(controller);
    return presenter;
}

ViewController* QVSemiModalPresenter::presentingControllerOfView(const View* view)
{
    if (!view)
        return nullptr;
    // The link is a QPointer, so it reads as null once the presenting controller has been
    // destroyed.
    return qobject_cast<ViewController*>(view->associatedValue(kPresentingControllerKey).value<QPointer<QObject>>().data());
}

// The cast holds because the constructor takes nothing but a ViewController as parent.
ViewController& QVSemiModalPresenter::controller() const { return *static_cast<ViewController*>(parent()); }

void QVSemiModalPresenter::registerDefaultsAndOptions(const QVariantMap& options)
{
    registerOptionsDefaults(options, {
                                         {QVSemiModalOptionKeys.traverseParentHierarchy, false},
                                         {QVSemiModalOptionKeys.animationDuration, 0.5},
                                         {QVSemiModalOptionKeys.parentAlpha, 0.5},
                                         {QVSemiModalOptionKeys.shadowOpacity, 0.5},
                                     });
}

void QVSemiModalPresenter::registerOptionsDefaults(const QVariantMap& options, const QVariantMap& defaults)
{
    // Both maps are replaced, not merged, so an option of an earlier presentation does not carry
    // over to the next.
    m_options = options;
    m_defaults = defaults;
}

// The target is found through here too, by way of parentTargetViewController, so the defaults must
// be registered before anything asks for the target.
QVariant QVSemiModalPresenter::optionOrDefaultForKey(const QString& key) const
{
    Q_ASSERT_X(!m_defaults.isEmpty(), "optionOrDefaultForKey", "Defaults must have been set when accessing options.");
    const auto option = m_options.constFind(key);
    // The two heights have no default. Without an option they come out invalid, which
    // frameForCurrentOrientationForView takes as the sign to keep the view's own height.
    return option != m_options.cend() ? *option : m_defaults.value(key);
}

ViewController* QVSemiModalPresenter::parentTargetViewController() const
{
    ViewController* target = &controller();
    if (optionOrDefaultForKey(QVSemiModalOptionKeys.traverseParentHierarchy).toBool()) {
        // Ends at the ancestor without a parent; a controller that has no parent is its own
        // target.
        while (target->parentViewController())
            target = target->parentViewController();
    }
    return target;
}

View* QVSemiModalPresenter::parentTarget() const { return parentTargetViewController()->view(); }

void QVSemiModalPresenter::presentViewController(ViewController* child, const QVariantMap& options,
                                                 std::function<void()> completion, std::function<void()> dismissBlock)
{
    if (!child)
        return;
    // Needed before the next line, because the traverse option decides the target; presentView
    // registers the same map again.
    registerDefaultsAndOptions(options);
    ViewController* target = parentTargetViewController();
    target->addChildViewController(child);
    // Paired with endAppearanceTransition in the completion handed to presentView, which runs when
    // the slide up has finished. The child is held weakly there, as it may be destroyed meanwhile.
    child->beginAppearanceTransition(true, true);
    m_presentedController = child;
    m_dismissBlock = std::move(dismissBlock);
    // A dismissal still running keeps its record alive through its own callbacks. Dropping this
    // reference makes the next dismiss request start a new one, for the new sheet.
    m_dismissal.reset();
    presentView(child->view(), options, [guarded = QPointer<ViewController>(child), completion = std::move(completion)] {
        if (guarded)
            guarded->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void QVSemiModalPresenter::presentView(View* view, const QVariantMap& options, std::function<void()> completion)
{
    if (!view)
        return;
    registerDefaultsAndOptions(options);
    View* target = parentTarget();
    // A parent with the sheet tag directly inside the target means the view is already up, so no
    // second overlay or animation is made and the completion is not run.
    if (View* holder = view->superview();
        holder && holder->tag() == kQVSemiModalSheetBackgroundTag && holder->superview() == target)
        return;
    // Repeated here for bare views, which do not come through presentViewController.
    m_dismissal.reset();

    // The previous presentation may have watched another target, whose filter has to go before the
    // pointer is overwritten.
    stopObservingOrientation();
    m_observedTarget = target;
    // The size that eventFilter compares with, so that only a real change counts as a rotation.
    m_observedSize = target->bounds().size();
    target->installEventFilter(this);

    // The background copies the view's size, and the frame is computed from it afterwards: without
    // a height option, a view 300 points tall makes a sheet 300 points tall.
    View* background = createBackgroundViewWithView(view);
    // Lets a dismiss request from a controller inside the sheet find the controller that presented
    // it.
    view->setAssociatedValue(kPresentingControllerKey, QVariant::fromValue(QPointer<QObject>(&controller())));
    const QRectF finalFrame = frameForCurrentOrientationForView(background);

    auto* overlay = new QVSemiModalOverlayView(target->bounds());
    overlay->setTag(kQVSemiModalOverlayTag);
    target->addSubview(overlay);
    connect(overlay, &QVSemiModalOverlayView::tapped, this, [this] { dismissSemiModalView(controller()); });

    const double duration = optionOrDefaultForKey(QVSemiModalOptionKeys.animationDuration).toDouble();
    const double parentAlpha = optionOrDefaultForKey(QVSemiModalOptionKeys.parentAlpha).toDouble();
    setWindowTintDimmed(target, true);
    // The sheet keeps its own tint while everything behind it greys.
    view->setTintAdjustmentMode(View::TintAdjustmentMode::Normal);
    View::animate(duration, [overlay, parentAlpha] { overlay->setAlpha(parentAlpha); });

    auto* shadow = new QVSemiModalShadowView(optionOrDefaultForKey(QVSemiModalOptionKeys.shadowOpacity).toDouble());
    // Set before the first setSheetFrame, which moves the shadow through this pointer.
    m_shadow = shadow;
    // Lets the view follow the background, whose size can change when the target is resized.
    view->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    background->setTag(kQVSemiModalSheetBackgroundTag);
    // Starts one sheet height below its resting place. In a target 800 high, a sheet 300 high
    // rests at y 500 and starts at y 800, just past the bottom edge.
    setSheetFrame(background, finalFrame.translated(0, finalFrame.height()));
    // The order of adding gives the stacking: overlay, then shadow, then sheet.
    target->addSubview(shadow);
    target->addSubview(background);

    View::animateWithSpring(
        duration, 0, 1.0, 0, [this, background, finalFrame] { setSheetFrame(background, finalFrame); },
        [self = QPointer<QVSemiModalPresenter>(this), completion = std::move(completion)](bool finished) {
            // A slide cut short, or a presenter destroyed meanwhile, posts no notification and
            // runs no completion.
            if (!finished || !self)
                return;
            platform::NotificationCenter::defaultCenter().post(kSemiModalDidShowNotification, &self->controller());
            if (completion)
                completion();
        });
}

View* QVSemiModalPresenter::createBackgroundViewWithView(View* view)
{
    // No blur on this platform: the light blur's stand-in is white at 0.9.
    auto* background = new View(QRectF(QPointF(), view->bounds().size()));
    background->setBackgroundColor(platform::ui::Color::fromWhite(1.0f, 0.9f));
    // Drops whatever position the view had before and makes it fill the background.
    view->setFrame(background->bounds());
    background->addSubview(view);
    return background;
}

// Sheet and shadow move together through this one method, in both slides and on rotation. The
// shadow pointer is weak and may be null.
void QVSemiModalPresenter::setSheetFrame(View* background, const QRectF& frame)
{
    background->setFrame(frame);
    if (m_shadow)
        m_shadow->setFrame(QVSemiModalShadowView::frameForSheetFrame(frame));
}

bool QVSemiModalPresenter::isLandscape() const
{
    // The root's shape decides, not the target's, so a tall target in a wide window still counts
    // as landscape. A square root counts as portrait.
    View* root = rootOf(parentTarget());
    return root && root->bounds().width() > root->bounds().height();
}

QRectF QVSemiModalPresenter::frameForCurrentOrientationForView(const View* view) const
{
    const QSizeF target = parentTarget()->bounds().size();
    const bool landscape = isLandscape();
    const QVariant option =
        optionOrDefaultForKey(landscape ? QVSemiModalOptionKeys.landscapeHeight : QVSemiModalOptionKeys.portraitHeight);
    const double height = option.isValid() ? option.toDouble() : view->frame().height();
    // In landscape the target's height serves as the sheet's width. A target of 800 by 400 and a
    // sheet height of 300 give a sheet 400 wide at x 200, y 100; in portrait x is 0.
    const double width = landscape ? target.height() : target.width();
    return QRectF((target.width() - width) / 2, target.height() - height, width, height);
}

bool QVSemiModalPresenter::eventFilter(QObject* watched, QEvent* event)
{
    // A match with watched also proves that the weak pointer is not null before it is
    // dereferenced.
    if (event->type() == QEvent::Resize && watched == m_observedTarget.data()
        && m_observedTarget->bounds().size() != m_observedSize) {
        m_observedSize = m_observedTarget->bounds().size();
        // After the target has laid out its subviews for the new size, which would cut
        // an animation started now.
        platform::dispatchMainAsync([self = QPointer<QVSemiModalPresenter>(this)] {
            // Checked again when the call runs: a dismissal started in between clears
            // m_observedTarget, and the sheet sliding out must not be pulled back.
            if (self && self->m_observedTarget)
                self->orientationChanged();
        });
    }
    // The event is only watched; the base class returns false, so the target still receives it.
    return QObject::eventFilter(watched, event);
}

// Computes the frame anew for the target's current size. Without a height option the background's
// present height is read back, so the sheet keeps it across the rotation.
void QVSemiModalPresenter::orientationChanged()
{
    View* background = parentTarget()->viewWithTag(kQVSemiModalSheetBackgroundTag);
    if (!background)
        return;
    const QRectF frame = frameForCurrentOrientationForView(background);
    View::animate(kRotationDuration, [this, background, frame] { setSheetFrame(background, frame); });
}

// Does nothing harmful when no target is watched or the target is already destroyed, so it can be
// called before each presentation and dismissal.
void QVSemiModalPresenter::stopObservingOrientation()
{
    if (m_observedTarget)
        m_observedTarget->removeEventFilter(this);
    m_observedTarget = nullptr;
}

void QVSemiModalPresenter::dismissWithCompletion(std::function<void()> completion)
{
    // A second request during the slide-out (a tap on the overlay, then a list's delayed
    // close) waits for the one running, so the dismiss block runs once and every
    // completion still runs.
    if (m_dismissal) {
        if (completion)
            m_dismissal->waitingCompletions.append(std::move(completion));
        return;
    }
    auto dismissal = std::make_shared<Dismissal>();
    // The local copy is captured by both callbacks below, so the waiting completions outlive the
    // reset of m_dismissal.
    m_dismissal = dismissal;
    stopObservingOrientation();
    View* target = parentTarget();
    // Held weakly, since the callbacks run later and the views may be gone by then.
    QPointer<View> background = target->viewWithTag(kQVSemiModalSheetBackgroundTag);
    QPointer<View> overlay = target->viewWithTag(kQVSemiModalOverlayTag);
    QPointer<QVSemiModalShadowView> shadow = m_shadow;
    const double duration = optionOrDefaultForKey(QVSemiModalOptionKeys.animationDuration).toDouble();
    // Taken now: a sheet presented before this one is gone (from its dismiss block, say)
    // brings its own.
    QPointer<ViewController> child = std::exchange(m_presentedController, nullptr);
    std::function<void()> dismissBlock = std::exchange(m_dismissBlock, nullptr);
    // Matched by endAppearanceTransition in slidOut, after the view has left the sheet.
    if (child)
        child->beginAppearanceTransition(false, true);

    auto slidOut = [self = QPointer<QVSemiModalPresenter>(this), background, overlay, shadow, child,
                    dismissBlock = std::move(dismissBlock), dismissal](bool) {
        // What the sheet showed belongs to the caller again.
        if (background) {
            // Taken out before the background itself is removed and scheduled for deletion.
            for (View* shown : background->subviews())
                shown->removeFromSuperview();
        }
        for (View* view : {overlay.data(), background.data(), static_cast<View*>(shadow.data())}) {
            if (!view)
                continue;
            view->removeFromSuperview();
            // Deletion waits for the event loop, so a handler of one of these views that is still
            // on the call stack can finish.
            view->deleteLater();
        }
        if (child) {
            // The caller owns the controller again once it leaves the sheet.
            child->removeFromParentViewController();
            child->endAppearanceTransition();
        }
        // Requests from here on are for the next sheet.
        if (self && self->m_dismissal == dismissal)
            self->m_dismissal.reset();
        // Comes last, so a sheet presented from this block finds the old views removed and the old
        // dismissal closed.
        if (dismissBlock)
            dismissBlock();
    };
    const QSizeF targetSize = target->bounds().size();
    setWindowTintDimmed(target, false);
    if (background) {
        const QRectF from = background->frame();
        // The goal is just below the target's bottom edge, with the centring worked out for the
        // target's present width: a sheet 400 wide in a target 800 wide goes to x 200.
        const QRectF to((targetSize.width() - from.width()) / 2, targetSize.height(), from.width(), from.height());
        View::animate(duration, [this, background, to] { setSheetFrame(background, to); }, slidOut);
    } else {
        // With no sheet to slide, the clean-up and the dismiss block still run, from the main
        // queue and not inside this call.
        platform::dispatchMainAsync([slidOut] { slidOut(false); });
    }

    // Cut short too: the overlay goes with the slide's end, which may come a millisecond
    // before the fade's, and the close is done either way.
    auto faded = [self = QPointer<QVSemiModalPresenter>(this), completion = std::move(completion),
                  dismissal](bool) {
        if (!self)
            return;
        platform::NotificationCenter::defaultCenter().post(kSemiModalDidHideNotification, &self->controller());
        if (completion)
            completion();
        // The requests made during the slide-out, after the one that started it.
        for (const std::function<void()>& later : std::exchange(dismissal->waitingCompletions, {}))
            later();
    };
    // Tested apart from the background, so a missing overlay still leads to the notification and
    // the completions.
    if (overlay)
        View::animate(duration, [overlay] { overlay->setAlpha(0); }, faded);
    else
        platform::dispatchMainAsync([faded] { faded(true); });
}

// --- Free functions ---------------------------------------------------------------------

void presentSemiViewController(ViewController& presenting, ViewController* controller, const QVariantMap& options,
                               std::function<void()> completion, std::function<void()> dismissBlock)
{
    QVSemiModalPresenter::presenterOf(presenting, true)
        ->presentViewController(controller, options, std::move(completion), std::move(dismissBlock));
}

void presentSemiView(ViewController& presenting, View* view, const QVariantMap& options,
                     std::function<void()> completion)
{
    QVSemiModalPresenter::presenterOf(presenting, true)->presentView(view, options, std::move(completion));
}

void dismissSemiModalViewWithCompletion(ViewController& controller, std::function<void()> completion)
{
    // Climbs from the controller to the first ancestor whose view links to another controller, and
    // hands the request to that one. A controller nested two levels inside a sheet thus reaches
    // the presenter that holds the sheet.
    for (ViewController* current = &controller; current; current = current->parentViewController()) {
        // A controller whose view is not loaded has nothing on show, so it is passed over without
        // asking for its view.
        ViewController* presenting =
            current->isViewLoaded() ? QVSemiModalPresenter::presentingControllerOfView(current->view()) : nullptr;
        if (presenting && presenting != &controller) {
            dismissSemiModalViewWithCompletion(*presenting, std::move(completion));
            return;
        }
        // This ancestor was presented by the very controller asked, so its own presenter is used;
        // calling again with the same controller would never end.
        if (presenting)
            break;
    }
    // A controller that never presented has nothing to dismiss.
    if (QVSemiModalPresenter* presenter = QVSemiModalPresenter::presenterOf(controller, false))
        presenter->dismissWithCompletion(std::move(completion));
}

void dismissSemiModalView(ViewController& controller) { dismissSemiModalViewWithCompletion(controller, {}); }

ViewController* containingViewController(View* view)
{
    if (!view)
        return nullptr;
    // Starting at the superview makes a controller's root view answer with the controller around
    // it instead of its own.
    return traverseResponderChainForUIViewController(view->superview() ? view->superview() : view);
}

ViewController* traverseResponderChainForUIViewController(View* view)
{
    for (View* current = view; current; current = current->superview()) {
        ViewController* controller = ViewController::viewControllerForView(current);
        if (!controller)
            continue;
        if (auto* tabBar = qobject_cast<platform::ui::TabBarController*>(controller))
            return tabBar->selectedViewController();
        return controller;
    }
    return nullptr;
}
