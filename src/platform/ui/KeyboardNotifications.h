#pragma once

#include <QString>

namespace platform::ui {

// Posted only for an on-screen keyboard, as the input method reports it; a desktop
// keyboard has no frame, so without one these never come and insets stay as they are.
inline const QString UIKeyboardDidShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
inline const QString UIKeyboardWillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
// Right after "will hide": the input method reports the change once it has happened.
inline const QString UIKeyboardDidHideNotification = QStringLiteral("UIKeyboardDidHideNotification");
// The keyboard's frame (a QRectF in points) before it moved, and after.
inline const QString UIKeyboardFrameBeginUserInfoKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
inline const QString UIKeyboardFrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");

// Starts posting the notifications when the input method's keyboard shows and
// hides; once per process, later calls do nothing.
void installKeyboardNotifications();

} // namespace platform::ui
