/*
 * Builds a small text bubble, places it near the bottom of the key window and deletes it when its
 * time is up. The public static calls all end in the two-argument presentToastWithTitle, which
 * alone creates the view, so callers never hold or free a toast.
 */
#include "MZRToastView.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Window.h"

#include <QPointer>

#include <algorithm>

namespace {
constexpr double kPadding = 12;
constexpr double kBottomOffset = 100;
} // namespace

MZRToastView::MZRToastView(const QString& title, double duration) : m_label(new platform::ui::Label()), m_duration(duration)
{
    setBackgroundColor(platform::ui::Color::fromWhite(0.1f, 0.85f));
    setCornerRadius(8);
    setClipsToBounds(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setText(title);
    m_label->setTextColor(platform::ui::Color::whiteColor());
    m_label->setFont(platform::ui::Font::systemFontOfSize(15));
    m_label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    m_label->setNumberOfLines(0);
    addSubview(m_label);
}

QString MZRToastView::title() const { return m_label->text(); }

void MZRToastView::presentToastWithTitle(const QString& title) { presentToastWithTitle(title, 2.0); }

void MZRToastView::presentToastWithTitle(const QString& title, double duration)
{
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    if (!window)
        return;
    auto* toast = new MZRToastView(title, duration);
    const QSizeF bounds = window->bounds().size();
    // Worked example for a 390 x 844 window: maxWidth is 342, so the text may take 318. Text of
    // 100 x 18 gives a toast of 124 x 42, placed at x 133 and y 702, with its lower edge 100 above
    // the window's.
    const double maxWidth = std::max(0.0, bounds.width() - 4 * kPadding);
    const QSizeF textSize = toast->m_label->sizeThatFits(QSizeF(maxWidth - 2 * kPadding, bounds.height()));
    const QSizeF size(textSize.width() + 2 * kPadding, textSize.height() + 2 * kPadding);
    toast->m_label->setFrame(QRectF(QPointF(kPadding, kPadding), textSize));
    toast->setFrame(QRectF(QPointF((bounds.width() - size.width()) / 2, bounds.height() - kBottomOffset - size.height()), size));
    window->addSubview(toast);
    toast->raise();
    toast->show();
    // The guarded pointer turns null if the toast is destroyed before the delay ends; the delete
    // then does nothing instead of freeing it twice.
    QPointer<MZRToastView> shown(toast);
    platform::dispatchMainAfter(duration, [shown]() { delete shown.data(); });
}

void MZRToastView::presentGenericOfflineToast()
{
    presentToastWithTitle(platform::localizedString(QStringLiteral("generic_no_connection")), defaultDuration());
}
