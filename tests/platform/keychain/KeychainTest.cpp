#include "TestSupport.h"

#include "keychain/Keychain.h"

#include <QApplication>
#include <QUuid>

#include <gtest/gtest.h>

using platform::keychain::Keychain;

namespace {

struct Read {
    bool done = false;
    QByteArray data;
    platform::Error error;
};

Read readBack(Keychain& keychain, const QString& service, const QString& key)
{
    Read read;
    keychain.readItem(service, key, [&read](const QByteArray& data, const platform::Error& error) {
        read = {true, data, error};
    });
    EXPECT_FALSE(read.done) << "keychain answers never come within the call";
    testsupport::runUntil([&read] { return read.done; }, 15000);
    return read;
}

bool finish(Keychain& keychain, bool write, const QString& service, const QString& key, const QByteArray& data = {})
{
    bool done = false;
    platform::Error error;
    auto completion = [&](const platform::Error& e) {
        done = true;
        error = e;
    };
    if (write)
        keychain.writeItem(service, key, data, completion);
    else
        keychain.deleteItem(service, key, completion);
    testsupport::runUntil([&done] { return done; }, 15000);
    EXPECT_FALSE(error) << error.localizedDescription().toStdString();
    return done && !error;
}

void exerciseStore(Keychain& keychain)
{
    // A service of its own, so runs never see each other's items.
    const QString service = QStringLiteral("auth.test-%1.example").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QByteArray secret = "{\"access_token\":\"a\",\"refresh_token\":\"r\"}";

    EXPECT_TRUE(readBack(keychain, service, "credential").data.isEmpty()) << "nothing stored yet";
    ASSERT_TRUE(finish(keychain, true, service, "credential", secret));
    const Read read = readBack(keychain, service, "credential");
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.data, secret);
    EXPECT_TRUE(readBack(keychain, QStringLiteral("other.") + service, "credential").data.isEmpty())
        << "another service shows no item";
    ASSERT_TRUE(finish(keychain, false, service, "credential"));
    EXPECT_TRUE(readBack(keychain, service, "credential").data.isEmpty());
    EXPECT_TRUE(finish(keychain, false, service, "credential")) << "deleting what is gone is no error";
}

bool secretServiceLibraryLoaded() { return testsupport::libraryLoaded("libsecret-1.so"); }

} // namespace

TEST(Keychain, PreparingTheSystemStoreLoadsItsSecretServiceLibraryAheadOfTheFirstCall)
{
    if (secretServiceLibraryLoaded())
        GTEST_SKIP() << "the library was loaded before this test";
    auto keychain = Keychain::makeSystem();
    keychain->prepare();
    keychain->prepare();
    EXPECT_TRUE(testsupport::runUntil([] { return secretServiceLibraryLoaded(); }));
    if (testsupport::privateKeyringSession())
        exerciseStore(*keychain);
}

// QtKeychain comes with the system store's module, when the store is first prepared or
// used: a program that never reaches the store never maps it.
TEST(Keychain, TheSystemStoresLibraryIsLoadedWithItsModuleWhenFirstPrepared)
{
    if (testsupport::libraryLoaded("libqt6keychain.so"))
        GTEST_SKIP() << "the library was loaded before this test";
    auto keychain = Keychain::makeSystem();
    EXPECT_FALSE(testsupport::libraryLoaded("mzr_keychain")) << "made, not yet prepared";
    keychain->prepare();
    EXPECT_TRUE(testsupport::runUntil([] { return testsupport::libraryLoaded("libqt6keychain.so"); }));
    EXPECT_TRUE(testsupport::libraryLoaded("mzr_keychain"));
    if (testsupport::privateKeyringSession())
        exerciseStore(*keychain);
}

TEST(Keychain, SystemStoreKeepsReplacesAndDeletesItems)
{
    if (!testsupport::privateKeyringSession())
        GTEST_SKIP() << "no keyring of the tests' own: run through the project's test command";
    auto keychain = Keychain::makeSystem();
    exerciseStore(*keychain);
}

TEST(Keychain, MemoryStoreBehavesTheSame)
{
    auto keychain = Keychain::makeMemory();
    exerciseStore(*keychain);
}

namespace {

// The exit status of a process whose first store calls come right after the store is
// prepared, while its libraries load: 0 when they went on in their order once loaded.
int callsWhileTheStoresLibrariesLoadGoOnInTheirOrder()
{
    auto keychain = Keychain::makeSystem();
    const QString service = QStringLiteral("auth.test-%1.example").arg(QUuid::createUuid().toString(QUuid::Id128));
    QStringList answers;
    QByteArray readData;
    keychain->prepare();
    keychain->writeItem(service, "credential", "secret", [&answers](const platform::Error& error) {
        answers << (error ? "write failed" : "written");
    });
    keychain->readItem(service, "credential", [&answers, &readData](const QByteArray& data, const platform::Error& error) {
        answers << (error ? "read failed" : "read");
        readData = data;
    });
    keychain->deleteItem(service, "credential", [&answers](const platform::Error& error) {
        answers << (error ? "delete failed" : "deleted");
    });
    if (!answers.isEmpty())
        return 4; // an answer within the call
    if (!testsupport::runUntil([&answers] { return answers.size() == 3; }, 15000))
        return 5;
    if (answers != QStringList{"written", "read", "deleted"})
        return 6;
    return readData == "secret" ? 0 : 7;
}

} // namespace

// A process of its own: the store's libraries load once per process.
TEST(KeychainDeathTest, CallsWhileTheStoresLibrariesLoadGoOnInTheirOrderOnceLoaded)
{
    if (!testsupport::privateKeyringSession())
        GTEST_SKIP() << "no keyring of the tests' own: run through the project's test command";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(callsWhileTheStoresLibrariesLoadGoOnInTheirOrder()), ::testing::ExitedWithCode(0), "");
}

// A quit right after the start: the application object's end waits for the loading, which
// then finds no application to hand its end to. The child ends the object by hand and then
// leaves at once.
TEST(KeychainDeathTest, TheApplicationObjectMayEndWhileTheStoresLibrariesLoad)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Keychain::makeSystem()->prepare();
            static_cast<QApplication*>(QCoreApplication::instance())->~QApplication();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
