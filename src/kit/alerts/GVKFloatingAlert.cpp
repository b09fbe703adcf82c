/*
 * Compares and hashes alerts by identifier alone.
 */
#include "GVKFloatingAlert.h"

#include <QHash>

GVKFloatingAlert::GVKFloatingAlert(const QString& identifier)
    : m_identifier(identifier)
{
}

bool GVKFloatingAlert::isEqualToFlaotingAlertInfo(const GVKFloatingAlert& other) const
{
    // Two null QStrings compare equal, so without this check all alerts lacking an identifier
    // would count as the same one.
    if (m_identifier.isNull() || other.m_identifier.isNull())
        return false;
    return m_identifier == other.m_identifier;
}

size_t qHash(const GVKFloatingAlert& alert, size_t seed) noexcept
{
    return qHash(alert.identifier(), seed);
}
