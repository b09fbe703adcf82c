#pragma once

#include "foundation/Log.h"

#include <QtGlobal>

// Misuse of the graph component by its caller: a failed assertion with the component's
// own text in a debug build; a release build logs the text and the caller leaves things
// as they are.
inline bool gvk_check(bool condition, const char* where, const char* text, const char* file, int line)
{
    if (condition)
        return true;
#if !defined(QT_NO_DEBUG) || defined(QT_FORCE_ASSERTS)
    Q_UNUSED(file);
    Q_UNUSED(line);
    qt_assert_x(where, text, file, line);
#else
    Q_UNUSED(where);
    ::platform::log::write(::platform::log::Level::Error, file, line, QString::fromUtf8(text));
#endif
    return false;
}

#define GVK_CHECK(condition, where, text) gvk_check(bool(condition), (where), (text), __FILE__, __LINE__)
