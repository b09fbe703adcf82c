/*
 * Turns an error into display text, treating an empty description like a missing one.
 */
#include "foundation/Error.h"

namespace platform {

QString Error::localizedDescription() const
{
    const QString text = m_userInfo.value(LocalizedDescriptionKey).toString();
    if (!text.isEmpty())
        return text;
    return QStringLiteral("%1 error %2").arg(m_domain).arg(m_code);
}

} // namespace platform
