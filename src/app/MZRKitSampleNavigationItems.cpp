#include "MZRKitSampleNavigationItems.h"

MZRKitSampleNavigationItems::MZRKitSampleNavigationItems(QObject* parent)
    : MZRPlaceholderViewController(QStringLiteral("MZRKitSampleNavigationItems"), QStringLiteral("Navigation items"), parent)
{
}
