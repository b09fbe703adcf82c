/*
 * Saves a user profile to a keyed archive and rebuilds it from one. The three key strings are the
 * only link between the two directions, so a key changed in one must change in the other.
 */
#include "MZRUserProfile.h"

void MZRUserProfile::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeString(QStringLiteral("userId"), m_userId);
    coder.encodeString(QStringLiteral("loginName"), m_loginName);
    // Goes in as a number and comes back through decodeBool.
    coder.encodeNumber(QStringLiteral("isBookseller"), m_isBookseller);
}

std::shared_ptr<MZRUserProfile> MZRUserProfile::decode(platform::KeyedUnarchiver& coder)
{
    auto profile = std::make_shared<MZRUserProfile>();
    profile->m_userId = coder.decodeString(QStringLiteral("userId"));
    profile->m_loginName = coder.decodeString(QStringLiteral("loginName"));
    profile->m_isBookseller = coder.decodeBool(QStringLiteral("isBookseller"));
    return profile;
}
