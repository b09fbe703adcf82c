#pragma once

#include "foundation/LocalizedStrings.h"

#include <QString>

// The one way to put outside text (a tenant's name, an article's title) into a localized
// text. The format always comes from the string tables by key, never from the outside
// text, and all arguments go in with one QString::arg call: a chain of .arg() calls would
// read a "%1" inside an earlier argument as a place for the next one.
//
// Formats may use the places of the string tables ("%@" in order, "%1$@" by number, "%%"
// for a percent sign) or Qt's "%1"; a format without any place is returned as it is.

// The format with its places numbered for QString::arg; `places` gets how many there are.
QString mzr_qtFormatFromLocalizedFormat(const QString& format, int* places = nullptr);

template <typename... Arguments>
QString mzr_localizedStringWithFormat(const QString& key, const Arguments&... arguments)
{
    static_assert(sizeof...(Arguments) > 0, "a format needs something to fill it");
    int places = 0;
    const QString format = mzr_qtFormatFromLocalizedFormat(platform::localizedString(key), &places);
    if (places == 0)
        return format;
    return format.arg(QString(arguments)...);
}
