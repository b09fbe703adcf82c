#include "MZRToastView.h"

#include "GVKTheming.h"
#include "MZRErrorTypes.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <limits>

namespace {

constexpr double kStandardHold = 2.0;
constexpr double kFadeDuration = 0.5;
constexpr double kExtraWidth = 45.0;
constexpr double kExtraHeight = 55.0;
constexpr double kMaxTextWidth = 240.0;
constexpr int kSwipeHintLimit = 3;

platform::ui::View* currentScreenView()
{
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    platform::ui::ViewController* root = window ? window->rootViewController() : nullptr;
    if (!root)
        return nullptr;
    // One level only, as the screens that present on the root expect.
    if (platform::ui::ViewController* presented = root->presentedViewController())
        return presented->view();
    return root->view();
}

void removeToast(const QPointer<MZRToastView>& toast)
{
    if (!toast)
        return;
    toast->removeFromSuperview();
    toast->deleteLater();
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
    // Only a hint that was seen counts: a dropped one is offered again next time.
    if (showToast(toast, kStandardHold, QPointF()))
        defaults.setInteger(kMZRToastSwipeHintCount, count + 1);
}

bool MZRToastView::showToast(MZRToastView* toast, double duration, QPointF offset)
{
    platform::ui::View* target = toast->targetView() ? toast->targetView() : currentScreenView();
    bool occupied = false;
    if (target) {
        for (platform::ui::View* subview : target->subviews())
            occupied = occupied || qobject_cast<MZRToastView*>(subview);
    }
    if (!target || occupied) {
        delete toast;
        return false;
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
