/*
 * Lists the JSON keys of a module entry, which are written straight into the members and need no
 * renaming rules.
 */
#include "MZRInspirationModuleSubElement.h"

const MZRJSONPropertyTable& MZRInspirationModuleSubElement::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRInspirationModuleSubElement::m_navigationsId>(QStringLiteral("navigationsId")),
        mzr_jsonProperty<&MZRInspirationModuleSubElement::m_title>(QStringLiteral("title")),
    };
    return table;
}
