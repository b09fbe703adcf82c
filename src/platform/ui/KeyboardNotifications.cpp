#include "ui/KeyboardNotifications.h"

#include "foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

namespace platform::ui {

void installKeyboardNotifications()
{
    static bool installed = false;
    if (installed || !QGuiApplication::inputMethod())
        return;
    installed = true;
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    QObject::connect(inputMethod, &QInputMethod::visibleChanged, inputMethod, [inputMethod]() {
        const QVariantMap userInfo{{UIKeyboardFrameBeginUserInfoKey, inputMethod->keyboardRectangle()}};
        NotificationCenter::defaultCenter().post(
            inputMethod->isVisible() ? UIKeyboardDidShowNotification : UIKeyboardWillHideNotification, nullptr, userInfo);
    });
}

} // namespace platform::ui
