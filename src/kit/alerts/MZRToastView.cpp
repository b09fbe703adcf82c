#include "MZRToastView.h"

#include "GVKTheming.h"
#include "MZRErrorTypes.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr double kStandardHold = 2.0;
constexpr double kFadeDuration = 0.5;
constexpr double kExtraWidth = 45.0;
constexpr double kExtraHeight = 55.0;
constexpr double kMaxTextWidth = 240.0;
constexpr int kSwipeHintLimit = 3;

// What a screen of the root's tree presents, the root's own first: on the phone platform a
// screen inside the root presents through the root, here it keeps what it presents, whose
// view lies above the root's all the same. One level only, not the top of a chain.
platform::ui::ViewController* presentedInTreeOf(platform::ui::ViewController* controller)
{
    if (platform::ui::ViewController* presented = controller->presentedViewController())
        return presented;
    for (platform::ui::ViewController* child : controller->childViewControllers())
        if (platform::ui::ViewController* presented = presentedInTreeOf(child))
            return presented;
    return nullptr;
}

platform::ui::View* currentScreenView()
{
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    platform::ui::ViewController* root = window ? window->rootViewController() : nullptr;
    if (!root)
        return nullptr;
    if (platform::ui::ViewController* presented = presentedInTreeOf(root))
        return presented->view();
    return root->view();
}


// Toasts that came while their target showed another, in the order they came.
struct WaitingToast {
    QPointer<platform::ui::View> target;
    MZRToastView* toast;
    double duration;
    QPointF offset;
};

std::vector<WaitingToast>& waitingToasts()
{
    static std::vector<WaitingToast> waiting;
    return waiting;
}

bool holdsToast(const platform::ui::View& target)
{
    for (platform::ui::View* subview : target.subviews()) {
        if (qobject_cast<MZRToastView*>(subview))
            return true;
    }
    return false;
}

void wait(platform::ui::View* target, MZRToastView* toast, double duration, QPointF offset)
{
    waitingToasts().push_back({target, toast, duration, offset});
    // Watched once in its life: a window's root view lives as long as the app, and a
    // connection for each burst of toasts would pile up on it.
    static const QString kWatched = QStringLiteral("mzr.toastsWaitForIt");
    if (target->associatedValue(kWatched).toBool())
        return;
    target->setAssociatedValue(kWatched, true);
    // Toasts waiting for a view that goes go with it.
    QObject::connect(target, &QObject::destroyed, [target] {
        std::vector<WaitingToast>& list = waitingToasts();
        for (auto entry = list.begin(); entry != list.end();) {
            if (entry->target.isNull() || entry->target.data() == target) {
                delete entry->toast;
                entry = list.erase(entry);
            } else {
                ++entry;
            }
        }
    });
}

// The next toast waiting for the target, once the one it showed has gone.
void showNextWaitingToast(const QPointer<platform::ui::View>& target)
{
    if (!target || holdsToast(*target))
        return;
    std::vector<WaitingToast>& waiting = waitingToasts();
    const auto next = std::find_if(waiting.begin(), waiting.end(),
                                   [&target](const WaitingToast& entry) { return entry.target == target; });
    if (next == waiting.end())
        return;
    const WaitingToast entry = *next;
    waiting.erase(next);
    entry.toast->setTargetView(target);
    MZRToastView::showToast(entry.toast, entry.duration, entry.offset);
}

void removeToast(const QPointer<MZRToastView>& toast)
{
    if (!toast)
        return;
    const QPointer<platform::ui::View> target = toast->superview();
    toast->removeFromSuperview();
    toast->deleteLater();
    showNextWaitingToast(target);
}

} // namespace

MZRToastView::MZRToastView(platform::ui::View* contentView) : m_contentView(contentView)
{
    setBackgroundColor(platform::ui::Color::fromWhite(0.5f, 0.75f));
    setCornerRadius(5.0);
    setUserInteractionEnabled(false);
    const QSizeF contentSize = contentView ? contentView->bounds().size() : QSizeF();
    setFrame(QRectF(QPointF(), QSizeF(contentSize.width() + kExtraWidth, contentSize.height() + kExtraHeight)));
    if (contentView)
        addSubview(contentView);
}

QString MZRToastView::title() const
{
    const auto* label = qobject_cast<const platform::ui::Label*>(m_contentView);
    return label ? label->text() : QString();
}

void MZRToastView::layoutSubviews()
{
    if (!m_contentView)
        return;
    QRectF content = m_contentView->frame();
    content.moveCenter(bounds().center());
    m_contentView->setFrame(content);
}

platform::ui::Label* MZRToastView::labelWithTitle(const QString& title, bool asAlert)
{
    auto* label = new platform::ui::Label;
    label->setText(title);
    setFontClass(*label, asAlert ? QStringLiteral("FToWa") : QStringLiteral("FTo"));
    label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    label->setLineBreakMode(platform::ui::Label::LineBreakMode::WordWrap);
    label->setNumberOfLines(0);
    const QSizeF size =
        MZRUtils::sizeForLabel(*label, QSizeF(kMaxTextWidth, double(std::numeric_limits<float>::max())));
    label->setFrame(QRectF(QPointF(), size));
    return label;
}

void MZRToastView::presentToastWithTitle(const QString& title)
{
    presentToastWithTitle(title, kStandardHold, QPointF(), nullptr, false);
}

void MZRToastView::presentAlertToastWithTitle(const QString& title)
{
    presentToastWithTitle(title, kStandardHold, QPointF(), nullptr, true);
}

void MZRToastView::presentToastWithTitle(const QString& title, double duration)
{
    presentToastWithTitle(title, duration, QPointF(), nullptr, false);
}

void MZRToastView::presentToastWithTitle(const QString& title, double duration, QPointF offset,
                                         platform::ui::View* onView, bool asAlert)
{
    presentToastWithCustomView(labelWithTitle(title, asAlert), duration, offset, onView);
}

void MZRToastView::presentToastWithCustomView(platform::ui::View* view, double duration, QPointF offset,
                                              platform::ui::View* onView)
{
    auto* toast = new MZRToastView(view);
    if (onView)
        toast->setTargetView(onView);
    showToast(toast, duration, offset);
}

void MZRToastView::presentGenericOfflineToast()
{
    presentAlertToastWithTitle(platform::localizedString(QStringLiteral("generic_no_connection")));
}

void MZRToastView::presentLoadFailureToastForError(const platform::Error& error)
{
    if (mzr_isConnectionFailure(error))
        presentGenericOfflineToast();
    else
        presentAlertToastWithTitle(platform::localizedString(QStringLiteral("offline_no_service_title")));
}

void MZRToastView::presentSwipeHintToastOnView(platform::ui::View* view)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const qint64 count = defaults.integerForKey(kMZRToastSwipeHintCount);
    if (count >= kSwipeHintLimit)
        return;
    auto* image = new platform::ui::ImageView(platform::ui::Image::imageNamed(QStringLiteral("toast_swipe")));
    auto* toast = new MZRToastView(image);
    if (view)
        toast->setTargetView(view);
    // Only a hint that is shown (now or after the toast on screen) counts.
    if (showToast(toast, kStandardHold, QPointF()))
        defaults.setInteger(kMZRToastSwipeHintCount, count + 1);
}

bool MZRToastView::showToast(MZRToastView* toast, double duration, QPointF offset)
{
    platform::ui::View* target = toast->targetView() ? toast->targetView() : currentScreenView();
    if (!target) {
        delete toast;
        return false;
    }
    // One toast at a time on a view; the next follows when it has gone, so none is lost.
    if (holdsToast(*target)) {
        wait(target, toast, duration, offset);
        return true;
    }

    toast->m_duration = duration;
    toast->setAlpha(0);
    QRectF frame = toast->frame();
    frame.moveCenter(target->bounds().center() + offset);
    toast->setFrame(frame);
    toast->setAutoresizingMask(platform::ui::View::FlexibleLeftMargin | platform::ui::View::FlexibleRightMargin
                               | platform::ui::View::FlexibleTopMargin | platform::ui::View::FlexibleBottomMargin);
    target->addSubview(toast);
    toast->show();
    // However the toast goes (its fade's end, or deleted by someone), the next one follows.
    QObject::connect(toast, &QObject::destroyed, target,
                     [guarded = QPointer<platform::ui::View>(target)] {
                         // A toast deleted outright is still on its target while it goes.
                         platform::dispatchMainAsync([guarded] { showNextWaitingToast(guarded); });
                     });

    // The fade-out and removal follow whether or not the fade-in ran to its end: a toast
    // left on its target would silence every later toast there.
    QPointer<MZRToastView> shown(toast);
    platform::ui::View::animate(kFadeDuration, 0, [toast]() { toast->setAlpha(1); },
                                [shown, duration](bool) {
                                    if (!shown)
                                        return;
                                    platform::ui::View::animate(kFadeDuration, duration, [shown]() { shown->setAlpha(0); },
                                                                [shown](bool) { removeToast(shown); });
                                });
    return true;
}
