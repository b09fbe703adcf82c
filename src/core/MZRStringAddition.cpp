#include "MZRStringAddition.h"

QString mzr_stringByTrimmingWhitespaces(const QString& text)
{
    if (text.isNull())
        return text;
    return text.trimmed();
}

platform::AttributedString mzr_strikeThroughAttributedString(const QString& text)
{
    return platform::AttributedString(text, {{platform::AttributedString::StrikethroughStyleAttributeName, 1}});
}
