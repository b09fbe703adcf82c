/*
 * Turns the input method's visibility changes into keyboard notifications on the default
 * NotificationCenter, remembering the last shown frame between them.
 */
#include "ui/KeyboardNotifications.h"

#include "foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

#include <memory>

namespace platform::ui {

void installKeyboardNotifications()
{
    static bool installed = false;
    // The flag is still unset when there is no input method, so a later call can install.
    if (installed || !QGuiApplication::inputMethod())
        return;
    installed = true;
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    // The frame the keyboard last had on screen: where a hiding keyboard starts from.
    auto shownFrame = std::make_shared<QRectF>();
    QObject::connect(inputMethod, &QInputMethod::visibleChanged, inputMethod, [inputMethod, shownFrame]() {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        const QRectF now = inputMethod->keyboardRectangle();
        if (inputMethod->isVisible()) {
            // Begin and end are the same, as only the frame after showing is known.
            center.post(UIKeyboardDidShowNotification, nullptr,
                        {{UIKeyboardFrameBeginUserInfoKey, now}, {UIKeyboardFrameEndUserInfoKey, now}});
            *shownFrame = now;
            return;
        }
        // A hide without a show before it begins from an empty rect, because the remembered frame
        // is cleared after each hide.
        const QVariantMap userInfo{{UIKeyboardFrameBeginUserInfoKey, *shownFrame}, {UIKeyboardFrameEndUserInfoKey, now}};
        center.post(UIKeyboardWillHideNotification, nullptr, userInfo);
        center.post(UIKeyboardDidHideNotification, nullptr, userInfo);
        *shownFrame = QRectF();
    });
}

} // namespace platform::ui
