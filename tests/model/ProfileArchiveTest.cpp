/*
 * Reads a profile archive that has no bookseller key, and checks that the two keys present are
 * restored while the flag falls back to false.
 */
#include "MZRUserProfile.h"

#include "foundation/KeyedArchive.h"

#include <gtest/gtest.h>

namespace {

// A profile as an older version wrote it: no bookseller flag.
class OlderProfile : public platform::Coding {
public:
    // Borrowing the profile's class name lets the unarchiver, asked for MZRUserProfile, accept an
    // archive that another class wrote.
    QString archiveClassName() const override { return MZRUserProfile::ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodeString(QStringLiteral("userId"), QStringLiteral("4711"));
        coder.encodeString(QStringLiteral("loginName"), QStringLiteral("anna@example.org"));
    }
};

} // namespace

TEST(UserProfileArchive, AnArchiveWithoutTheBooksellerFlagReadsAsCustomer)
{
    const auto profile = platform::KeyedUnarchiver::unarchiveObjectOfClass<MZRUserProfile>(
        platform::KeyedArchiver::archivedDataWithRootObject(OlderProfile()));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->loginName(), "anna@example.org");
    EXPECT_EQ(profile->userId(), "4711");
    EXPECT_FALSE(profile->isBookseller());
}
