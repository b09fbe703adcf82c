#pragma once

#include <QString>

// Cells, headers and footers are registered and dequeued under their own class name.
// The class needs its own Q_OBJECT, or it answers its base class's name.
template <typename View>
QString mzr_defaultReuseIdentifier()
{
    return QString::fromLatin1(View::staticMetaObject.className());
}
