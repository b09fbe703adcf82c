/*
 * Checks the settings store from typed reads in memory to what survives on disk. A change alters
 * the values in memory at once, and its save is handed to a queue on the next turn of the event
 * loop, by saveNow() or by synchronize(), which also waits for the outcome. Beside the settings
 * file stands a copy of the last good save; a start that finds the file damaged moves it to a
 * .damaged name and takes the values from the copy. Tests make a new start with relaunch(), or
 * read the disk through a second UserDefaults on the same path.
 */
#include "SaveRecorder.h"
#include "TestSupport.h"

#include "foundation/FileSaveQueue.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

using platform::FileSaveQueue;
using platform::UserDefaults;

using testsupport::SaveRecorder;
using testsupport::SharedSaveQueue;

TEST(UserDefaults, PersistentValueWinsOverRegisteredAndMissingKeysFallBack)
{
    UserDefaults defaults;
    // Registered values lie beneath the set ones and answer only where nothing is set. The flag is
    // later set to false, a value that a careless lookup could take for missing and cover with the
    // registered true.
    defaults.registerDefaults({{"flag", true}, {"count", 7}, {"name", "registered"}});
    EXPECT_TRUE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.integerForKey("count"), 7);
    defaults.setBool("flag", false);
    defaults.setObject("name", QStringLiteral("mine"));
    EXPECT_FALSE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.stringForKey("name"), "mine");

    defaults.removeObjectForKey("name");
    EXPECT_EQ(defaults.stringForKey("name"), "registered") << "removing the value uncovers the registered default";

    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_EQ(defaults.integerForKey("missing"), 0);
    EXPECT_EQ(defaults.doubleForKey("missing"), 0.0);
    // isNull() rather than isEmpty(), so that a missing text can be told from a stored empty one.
    EXPECT_TRUE(defaults.stringForKey("missing").isNull());
    EXPECT_TRUE(defaults.dataForKey("missing").isNull());
    EXPECT_FALSE(defaults.objectForKey("missing").isValid());
}

TEST(UserDefaults, TypedGettersConvertLikeTheSettingsStoreAndRefuseOtherTypes)
{
    UserDefaults defaults;
    defaults.setObject("number", 12);
    defaults.setObject("text", QStringLiteral("YES"));
    defaults.setObject("digits", QStringLiteral("42"));
    defaults.setObject("list", QVariantList{1, 2});
    defaults.setObject("map", QVariantMap{{"a", 1}});

    EXPECT_EQ(defaults.stringForKey("number"), "12");
    EXPECT_TRUE(defaults.boolForKey("text"));
    EXPECT_EQ(defaults.integerForKey("digits"), 42);
    // A getter for a container does not wrap or convert a value of another kind: a text is no
    // array, a list is no dictionary, and the answer is empty.
    EXPECT_TRUE(defaults.arrayForKey("text").isEmpty());
    EXPECT_TRUE(defaults.dictionaryForKey("list").isEmpty());
    EXPECT_TRUE(defaults.stringForKey("map").isNull());
    EXPECT_TRUE(defaults.stringArrayForKey("list").isEmpty()) << "a list of numbers is no list of strings";
    EXPECT_EQ(defaults.dictionaryForKey("map").value("a").toInt(), 1);
}

TEST(UserDefaults, AStoredNumberNoIntegerHoldsReadsAsTheDefault)
{
    testsupport::TemporaryHome home;
    // Each value is stored under two keys. withoutDefault is expected for the key with nothing
    // registered, withDefault for the one that also has 3 registered.
    struct Case {
        const char* what;
        QVariant stored;
        qint64 withoutDefault;
        qint64 withDefault;
    };
    // The first five values have no integer to give, so they read as 0 or as the registered 3. The
    // fraction 2.75 does have one and is cut to 2, not rounded to 3, and the spaces around 12 are
    // ignored; in both of these the registered 3 stays out of play.
    const Case cases[] = {
        {"a huge number", 1e300, 0, 3},
        {"minus infinity", -std::numeric_limits<double>::infinity(), 0, 3},
        {"not a number", std::nan(""), 0, 3},
        {"text of a huge number", QStringLiteral("1e999"), 0, 3},
        {"text that is no number", QStringLiteral("viele"), 0, 3},
        {"a fraction", 2.75, 2, 2},
        {"text of a number", QStringLiteral(" 12 "), 12, 12},
    };
    for (const Case& c : cases) {
        home.defaults().setObject("plain", c.stored);
        home.defaults().setObject("registered", c.stored);
        home.relaunch(); // read from the settings file, as a damaged file would be
        // Registered after the relaunch because registered values live in memory and a new start
        // begins without them.
        home.defaults().registerDefaults({{"registered", 3}});
        EXPECT_EQ(home.defaults().integerForKey("plain"), c.withoutDefault) << c.what;
        EXPECT_EQ(home.defaults().integerForKey("registered"), c.withDefault) << c.what;
    }
}

TEST(UserDefaults, ValuesSurviveARelaunchWithTheirTypes)
{
    testsupport::TemporaryHome home;
    const QDateTime when = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    home.defaults().setObject("date", when);
    home.defaults().setObject("data", QByteArray("\x00\x01\xff", 3));
    // Text, a fraction and a truth value sit in a list within a map, so the types have to survive
    // below the top level as well.
    home.defaults().setObject("nested", QVariantMap{{"list", QVariantList{QStringLiteral("x"), 2.5, true}}});
    home.defaults().setDouble("real", 0.25);
    // Not registered again after the relaunch, so finding it there would mean that it had been
    // written to the file.
    home.defaults().registerDefaults({{"registered", 1}});
    home.relaunch();

    EXPECT_EQ(home.defaults().dateForKey("date"), when);
    EXPECT_EQ(home.defaults().dataForKey("data"), QByteArray("\x00\x01\xff", 3));
    const QVariantList list = home.defaults().dictionaryForKey("nested").value("list").toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toString(), "x");
    EXPECT_EQ(list[1].toDouble(), 2.5);
    EXPECT_EQ(list[2].toBool(), true);
    EXPECT_EQ(home.defaults().doubleForKey("real"), 0.25);
    EXPECT_FALSE(home.defaults().objectForKey("registered").isValid()) << "registered defaults are not persisted";
}

TEST(UserDefaults, ChangesReachTheFileOnTheNextLoopTurnWithoutSynchronize)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("a", 1);
    home.defaults().setObject("b", 2);
    // Setting a value only schedules the save, so no file exists until the loop has turned.
    EXPECT_FALSE(QFile::exists(home.settingsFile()));
    testsupport::drainEvents();
    // A separate store on the same path sees what is on disk, not what the first one holds in
    // memory.
    UserDefaults reread(home.settingsFile());
    EXPECT_EQ(reread.integerForKey("b"), 2);
}

TEST(UserDefaults, DamagedFileStartsEmptyAndIsKeptAside)
{
    testsupport::TemporaryHome home;
    {
        // The block closes the file, which flushes its bytes, before the store below reads it.
        QFile file(home.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xa5garbage that is no settings file");
    }
    // Nothing has been saved in this home, so there is no last good copy to fall back on and the
    // store starts empty.
    UserDefaults defaults(home.settingsFile());
    EXPECT_TRUE(defaults.persistentDomain().isEmpty());
    EXPECT_TRUE(QFile::exists(home.settingsFile() + ".damaged"));
    // A store that started from a damaged file must still be able to save, and the new file must
    // read well.
    defaults.setObject("fresh", 1);
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(home.settingsFile()).integerForKey("fresh"), 1);
}

namespace {

QByteArray contentOf(const QString& path)
{
    // A file that cannot be opened gives an empty array, which compares equal to the content of an
    // empty file. A test that compares two files should therefore first make sure that one of them
    // has content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the file in place: the damage reaches every name of the same blocks.
void damageInPlace(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // ASSERT_TRUE returns from this helper only, so the calling test goes on after a failure here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

TEST(UserDefaults, ADamagedFileIsReplacedByTheCopyOfTheLastGoodSave)
{
    struct Case {
        const char* what;
        // Takes the bytes of the good file and gives those to put in its place, so that a case can
        // cut the real content as well as replace it.
        std::function<QByteArray(const QByteArray&)> damage;
    };
    // The last case is well-formed CBOR with the wrong type at the top, so a parser that reports
    // no error is not enough to accept a file.
    const Case cases[] = {
        {"garbage", [](const QByteArray&) { return QByteArray("\xa5garbage"); }},
        {"cut in half", [](const QByteArray& good) { return good.left(good.size() / 2); }},
        {"empty", [](const QByteArray&) { return QByteArray(""); }},
        {"a list where the map belongs", [](const QByteArray&) { return QCborValue(QCborArray{1, 2}).toCbor(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryHome home;
        home.defaults().setObject("older", 1);
        ASSERT_TRUE(home.defaults().synchronize());
        // A second save with a new key: a copy that lagged one save behind would lack it, and the
        // values after the repair would show that.
        home.defaults().setObject("latest", QStringLiteral("kept"));
        ASSERT_TRUE(home.defaults().synchronize());
        const QByteArray good = contentOf(home.settingsFile());
        const QString copy = UserDefaults::lastGoodCopyPath(home.settingsFile());
        EXPECT_EQ(contentOf(copy), good) << "the copy holds the last save";
        const QByteArray damaged = c.damage(good);
        // Written into the existing file rather than put in place by a rename, so a copy that was
        // merely a hard link to it would be damaged along with it.
        damageInPlace(home.settingsFile(), damaged);

        home.relaunch();
        EXPECT_EQ(home.defaults().persistentDomain(), (QVariantMap{{"older", 1}, {"latest", "kept"}}));
        // The values came back from the copy, so the damage must not be reported as a loss.
        EXPECT_FALSE(home.defaults().storedValuesLost());
        EXPECT_EQ(contentOf(home.settingsFile() + ".damaged"), damaged) << "kept for inspection";
        EXPECT_TRUE(home.defaults().synchronize());
        EXPECT_EQ(UserDefaults(home.settingsFile()).persistentDomain(), home.defaults().persistentDomain())
            << "written back without a change";
    }
}

// A start that finds the file damaged sets it aside and writes the repaired values on the
// worker; ended before that write (killed, power lost), it leaves no file and the copy of
// the last good save. The next start takes the values from the copy.
TEST(UserDefaults, AStartEndedBeforeTheRepairedFileWasWrittenFindsTheValuesInTheCopy)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("kept", QStringLiteral("through the repair"));
    ASSERT_TRUE(home.defaults().synchronize());
    const QString copy = UserDefaults::lastGoodCopyPath(home.settingsFile());
    ASSERT_TRUE(QFile::exists(copy));
    // What the interrupted repair leaves on disk.
    ASSERT_TRUE(QFile::rename(home.settingsFile(), home.settingsFile() + ".damaged"));

    home.relaunch();
    EXPECT_EQ(home.defaults().persistentDomain(), (QVariantMap{{"kept", "through the repair"}}));
    EXPECT_FALSE(home.defaults().storedValuesLost());
    EXPECT_TRUE(home.defaults().synchronize());
    EXPECT_EQ(UserDefaults(home.settingsFile()).persistentDomain(), home.defaults().persistentDomain())
        << "written back without a change";
}

TEST(UserDefaults, AFileAndCopyBothDamagedStartEmptyAndSayOnceThatTheValuesAreLost)
{
    struct Case {
        const char* what;
        // Null and empty differ here: null removes the copy, any other content is written over it.
        QByteArray copy; // null: no copy
    };
    const Case cases[] = {{"no copy", QByteArray()}, {"a damaged copy", QByteArray("\xbf\x61")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryHome home;
        home.defaults().setObject("lost", 1);
        ASSERT_TRUE(home.defaults().synchronize());
        const QString copy = UserDefaults::lastGoodCopyPath(home.settingsFile());
        if (c.copy.isNull())
            ASSERT_TRUE(QFile::remove(copy));
        else
            damageInPlace(copy, c.copy);
        damageInPlace(home.settingsFile(), "\xa5garbage");

        home.relaunch();
        EXPECT_TRUE(home.defaults().persistentDomain().isEmpty());
        EXPECT_TRUE(home.defaults().storedValuesLost());
        // A damaged copy is set aside under its own .damaged name, just as the file is. Where
        // there was no copy, no such file may appear.
        EXPECT_EQ(QFile::exists(copy + ".damaged"), !c.copy.isNull());
        // The damaged files were moved away by the start before, so this one finds neither and has
        // no loss to tell of.
        home.relaunch(); // nothing saved meanwhile
        EXPECT_FALSE(home.defaults().storedValuesLost()) << "told at the start that found the damage only";
    }
}

namespace {

// Relaunches with the settings file there but out of reach: the start goes without its values.
void relaunchWithTheFileOutOfReach(testsupport::TemporaryHome& home)
{
    ASSERT_TRUE(home.relaunchWithTheSettingsOutOfReach()) << "this machine lets the test read the file";
}

} // namespace

// A copy that cannot be read now (permissions, a passing I/O fault) may hold the last good
// values still: the start goes on without them, and its saves leave the copy as it is.
TEST(UserDefaults, ACopyThatCannotBeReadIsNotReplacedAndALaterStartTakesItsValues)
{
    struct Case {
        const char* what;
        bool fileDamaged; // else the file is missing
    };
    const Case cases[] = {{"the file damaged", true}, {"the file missing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryHome home;
        home.defaults().setObject("login", QStringLiteral("kept"));
        ASSERT_TRUE(home.defaults().synchronize());
        const QString copy = UserDefaults::lastGoodCopyPath(home.settingsFile());
        const QByteArray good = contentOf(copy);
        ASSERT_FALSE(good.isEmpty());
        // Either way the start gets nothing from the settings file and has to turn to the copy,
        // which the next step makes unreadable.
        if (c.fileDamaged)
            damageInPlace(home.settingsFile(), "\xa5garbage");
        else
            ASSERT_TRUE(QFile::remove(home.settingsFile()));
        ASSERT_TRUE(QFile::setPermissions(copy, QFile::Permissions()));
        {
            // Held just for this scope, in which the permission bits must really bind. The check
            // below proves that they do before the relaunch relies on it.
            testsupport::NoPermissionOverrides unreadable;
            ASSERT_FALSE(QFile(copy).open(QIODevice::ReadOnly)) << "this machine lets the test read the copy";
            home.relaunch();
        }
        EXPECT_TRUE(home.defaults().persistentDomain().isEmpty());
        // This save writes a file that holds AppVersion alone. Had it also renewed the copy, the
        // login would be gone from both.
        home.defaults().setObject("AppVersion", QStringLiteral("2.0"));
        EXPECT_TRUE(home.defaults().synchronize());

        // Access comes back before the comparison, since contentOf() would otherwise give an empty
        // array for the copy.
        ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(contentOf(copy), good);
        // The file that start wrote reads well: the values still come back from the copy,
        // beside what that start set.
        home.relaunch();
        EXPECT_EQ(home.defaults().stringForKey("login"), QStringLiteral("kept")) << "a later start finds them";
        EXPECT_EQ(home.defaults().stringForKey("AppVersion"), QStringLiteral("2.0"));
        // QVariantMap keeps its keys sorted and upper case comes first, so AppVersion precedes
        // login.
        EXPECT_EQ(home.defaults().persistentDomain().keys(), (QStringList{"AppVersion", "login"}));
        EXPECT_TRUE(home.defaults().synchronize());
        home.relaunch();
        EXPECT_EQ(home.defaults().persistentDomain().keys(), (QStringList{"AppVersion", "login"})) << "kept since";
    }
}

// A file that is there but cannot be opened at a start (a passing fault, its permissions)
// is not damaged: that run's saves keep the last good copy, and a later start takes the
// values from it beside what that run set.
TEST(UserDefaults, AFileThatCannotBeOpenedAtAStartLosesNothingForALaterStart)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("login", QStringLiteral("kept"));
    ASSERT_TRUE(home.defaults().synchronize());
    relaunchWithTheFileOutOfReach(home);
    // A failed assertion in the helper returns from the helper only, so the test has to stop
    // itself here. Going on would check a start that had read its values as usual.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(home.defaults().persistentDomain().isEmpty());
    EXPECT_FALSE(home.defaults().storedValuesLost()) << "nothing is damaged";
    home.defaults().setObject("AppVersion", QStringLiteral("2.0"));
    // The file now holds AppVersion and the copy still holds login; the start below has to join
    // the two.
    EXPECT_TRUE(home.defaults().synchronize());

    // The owner may read and write the file again, so the next start is an ordinary one.
    QFile::setPermissions(home.settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
    home.relaunch();
    EXPECT_EQ(home.defaults().stringForKey("login"), QStringLiteral("kept"));
    EXPECT_EQ(home.defaults().stringForKey("AppVersion"), QStringLiteral("2.0"));
}

// A logout in a start that went without the stored values removes what that start set and
// what it never held: a later start takes neither back from the last good copy.
TEST(UserDefaults, AValueRemovedByAStartWithoutTheStoredValuesIsNotTakenBackFromTheCopy)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("profile", QStringLiteral("A"));
    home.defaults().setObject("history", QStringLiteral("A's books"));
    home.defaults().setObject("login", QStringLiteral("kept"));
    ASSERT_TRUE(home.defaults().synchronize());
    relaunchWithTheFileOutOfReach(home);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(home.defaults().persistentDomain().isEmpty());
    home.defaults().setObject("profile", QStringLiteral("B"));
    // If the removal left no trace, a later start would see no profile in the file, find A in the
    // copy and bring the earlier user's value back.
    home.defaults().removeObjectForKey("profile"); // set, then removed
    home.defaults().removeObjectForKey("history"); // never held in this start
    EXPECT_TRUE(home.defaults().synchronize());

    QFile::setPermissions(home.settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
    home.relaunch();
    EXPECT_FALSE(home.defaults().containsPersistentKey("profile"));
    EXPECT_FALSE(home.defaults().containsPersistentKey("history"));
    EXPECT_EQ(home.defaults().stringForKey("login"), QStringLiteral("kept"));
    EXPECT_TRUE(home.defaults().synchronize());
    // This further start shows that the removals are in the saved state, and were not just applied
    // to the values in memory when file and copy were joined.
    home.relaunch();
    EXPECT_EQ(home.defaults().persistentDomain().keys(), QStringList{"login"});
}

TEST(UserDefaults, AnOversizedValueIsLeftOutOfTheValuesAndOfTheFileThatIsSetAside)
{
    testsupport::TemporaryHome home;
    const qint64 limit = UserDefaults::maxValueBytes();
    QCborMap stored;
    stored.insert(QStringLiteral("small"), 1);
    // This value reaches the limit by itself, while nested below reaches it by the sum of its two
    // halves, neither of which would on its own. So the size of a container counts with everything
    // in it.
    stored.insert(QStringLiteral("huge"), QByteArray(limit, 'x'));
    stored.insert(QStringLiteral("nested"), QCborArray{QByteArray(limit / 2, 'y'), QByteArray(limit / 2, 'z')});
    // A container of modest size stays, which shows that values are dropped for their size and not
    // for being lists.
    stored.insert(QStringLiteral("list"), QCborArray{QByteArray(1000, 'w'), QStringLiteral("kept")});
    const QByteArray original = stored.toCborValue().toCbor();
    // The bytes go straight to the file, past setObject(), as if they had been there before this
    // start.
    damageInPlace(home.settingsFile(), original);
    QStringList lines;
    auto previousSink = platform::log::setSink([&lines](const QString& line) { lines << line; });
    home.relaunch();
    // Restored before the checks, because the sink refers to the local lines and a failed ASSERT
    // would leave the test with it still installed.
    platform::log::setSink(previousSink);

    EXPECT_EQ(home.defaults().persistentDomain().keys(), (QStringList{"list", "small"}));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("huge, nested")) << lines[0].toStdString();
    // The file set aside is the whole original, so the values left out of the store can still be
    // found there.
    EXPECT_EQ(contentOf(home.settingsFile() + ".damaged"), original);
    EXPECT_FALSE(home.defaults().storedValuesLost());
    EXPECT_TRUE(home.defaults().synchronize());
    EXPECT_EQ(UserDefaults(home.settingsFile()).persistentDomain().keys(), (QStringList{"list", "small"}));
}

// Values each within their bound that together pass the file's: every start would read
// them all and every save write them twice. Such a file is damaged as a whole.
TEST(UserDefaults, AFileWhoseValuesTogetherPassTheBoundIsDamagedAndTheCopyStandsIn)
{
    const qint64 mega = 1024 * 1024;
    // Pins the bound that the sizes below are chosen around: 2 x 15 MB is 30 and fits within 32,
    // while 3 x 11 MB is 33 and does not, though each of those values is smaller.
    ASSERT_EQ(UserDefaults::maxFileBytes(), 32 * mega);
    struct Case {
        const char* what;
        std::vector<qint64> sizes;
        bool kept;
    };
    const Case cases[] = {
        {"two values of 15 MB", {15 * mega, 15 * mega}, true},
        {"three values of 11 MB", {11 * mega, 11 * mega, 11 * mega}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryHome home;
        home.defaults().setObject("small", 1);
        ASSERT_TRUE(home.defaults().synchronize());
        QCborMap stored;
        // The earlier save stored 1 under this key, so the number read after the relaunch tells
        // whether the file (2) or the copy (1) was used.
        stored.insert(QStringLiteral("small"), 2);
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            stored.insert(QStringLiteral("large%1").arg(i), QByteArray(c.sizes[i], 'x'));
        const QByteArray large = stored.toCborValue().toCbor();
        damageInPlace(home.settingsFile(), large);

        home.relaunch();
        EXPECT_FALSE(home.defaults().storedValuesLost());
        if (c.kept) {
            EXPECT_EQ(home.defaults().integerForKey("small"), 2);
            EXPECT_EQ(home.defaults().dataForKey("large1").size(), c.sizes[1]);
            EXPECT_FALSE(QFile::exists(home.settingsFile() + ".damaged"));
        } else {
            EXPECT_EQ(home.defaults().persistentDomain(), (QVariantMap{{"small", 1}})) << "the copy's values";
            // Compared as a plain truth value, which keeps some 33 MB of content out of the
            // message if it fails.
            EXPECT_TRUE(contentOf(home.settingsFile() + ".damaged") == large) << "kept for inspection";
            EXPECT_TRUE(home.defaults().synchronize());
            EXPECT_LT(QFileInfo(home.settingsFile()).size(), 100) << "written back from the copy";
        }
    }
}

namespace {

int modeOf(const QString& path)
{
    struct stat status {};
    // The mask drops the file type from st_mode and keeps the permission bits. A path that stat()
    // cannot reach gives -1, which equals no mode, so a missing file fails the comparison too.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Sets the process's umask for one scope.
class Umask {
public:
    // umask() sets the new mask and returns the one before, which the destructor puts back. The
    // mask belongs to the whole process, so files created by other threads in this scope, such as
    // the save worker, are subject to it as well.
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

// The file and its copy hold the login e-mail, the user and device ids and the lists: for
// the user alone, whatever the umask, also when an earlier version left them readable.
TEST(UserDefaults, TheFileItsCopyAndWhatIsSetAsideAreTheUsersAlone)
{
    // A mask of 0 takes no permission away, so a mode of 0600 below can only come from the store
    // itself.
    const Umask readableByAll(0);
    testsupport::TemporaryHome home;
    const QString copy = UserDefaults::lastGoodCopyPath(home.settingsFile());
    home.defaults().setObject("UserID", QStringLiteral("4711"));
    ASSERT_TRUE(home.defaults().synchronize());
    EXPECT_EQ(modeOf(home.settingsFile()), 0600);
    EXPECT_EQ(modeOf(copy), 0600);

    // Left readable by an earlier version, with a copy's leftover temporary file.
    ASSERT_TRUE(QFile::setPermissions(home.settingsFile(), QFile::Permissions(0x6644)));
    // Qt's flags use one hex digit each for owner, user, group and others, so 0x6644 corresponds
    // to mode 0644, which the next check confirms for the settings file.
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::Permissions(0x6644)));
    ASSERT_EQ(modeOf(home.settingsFile()), 0644);
    {
        QFile leftover(copy + ".new");
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        // Everyone may read and write this leftover. A save that wrote into it and kept its mode
        // would hand that mode on to the copy.
        ASSERT_TRUE(leftover.setPermissions(QFile::Permissions(0x6666)));
    }
    home.defaults().setObject("UserID", QStringLiteral("4712"));
    ASSERT_TRUE(home.defaults().synchronize());
    EXPECT_EQ(modeOf(home.settingsFile()), 0600);
    EXPECT_EQ(modeOf(copy), 0600);

    // Made readable once more so that the file set aside below has to lose those permissions as
    // well; moving it would by itself keep its mode.
    ASSERT_TRUE(QFile::setPermissions(home.settingsFile(), QFile::Permissions(0x6644)));
    damageInPlace(home.settingsFile(), "\xa5 damaged");
    home.relaunch();
    EXPECT_EQ(home.defaults().stringForKey("UserID"), "4712");
    EXPECT_EQ(modeOf(home.settingsFile() + ".damaged"), 0600);
    EXPECT_TRUE(home.defaults().synchronize());
    EXPECT_EQ(modeOf(home.settingsFile()), 0600);
}

TEST(UserDefaults, AStartRemovesOnlyTheTemporaryFilesOfAnInterruptedSave)
{
    testsupport::TemporaryHome home;
    home.defaults().setObject("kept", 1);
    ASSERT_TRUE(home.defaults().synchronize());
    const QDir dir(home.path());
    const QString settingsName = QFileInfo(home.settingsFile()).fileName();
    // What a save killed before its commit leaves, beside files that are not such leftovers.
    const QStringList stale{settingsName + ".a1B2c3", settingsName + ".ZZZZZZ", settingsName + ".last-good.new"};
    // Near misses that have to stay: the damaged file kept for inspection, a suffix of three
    // characters instead of six, and leftovers that belong to files of other names.
    const QStringList others{settingsName + ".damaged", settingsName + ".abc", "Other.cbor.a1B2c3", "UserDefaults.cbor7.a1B2c3",
                             "Other.cbor.last-good.new"};
    for (const QString& name : stale + others) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a settings file");
    }

    // Creating the store is what clears the leftovers away; no save is needed for it.
    UserDefaults restarted(home.settingsFile());
    EXPECT_EQ(restarted.integerForKey("kept"), 1);
    for (const QString& name : stale)
        EXPECT_FALSE(dir.exists(name)) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(dir.exists(name)) << name.toStdString();
}

TEST(UserDefaults, ASaveThatCannotBeWrittenIsReportedOnceAndKeptForTheNextSave)
{
    testsupport::TemporaryHome home;
    // A directory where the file belongs: no save can succeed.
    ASSERT_TRUE(QDir().mkpath(home.settingsFile()));
    QStringList lines;
    // The sink collects log lines in a local list, so it must be replaced by the previous one
    // before that list goes out of scope.
    auto previousSink = platform::log::setSink([&lines](const QString& line) { lines << line; });
    {
        UserDefaults defaults(home.settingsFile());
        // A date is used for the value that has to outlast the failures, so its type is checked
        // after the late save too.
        defaults.setObject("date", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
        EXPECT_FALSE(defaults.synchronize());
        defaults.setObject("other", 2);
        testsupport::drainEvents(); // the scheduled save fails too
        EXPECT_FALSE(defaults.synchronize());
        // Three saves have failed by now, one in the loop turn and two in synchronize(), and they
        // share a single line.
        EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.value(0).contains(home.settingsFile())) << lines.value(0).toStdString();

        // Once the file can be written, the changes are all still there to save.
        ASSERT_TRUE(QDir(home.settingsFile()).removeRecursively());
        EXPECT_TRUE(defaults.synchronize());
    }
    platform::log::setSink(previousSink);
    // Read from disk by a new store: the value set before the first failure and the one set after
    // it must both be there.
    const UserDefaults reread(home.settingsFile());
    EXPECT_EQ(reread.dateForKey("date"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(reread.integerForKey("other"), 2);
}

TEST(UserDefaults, TheChangesOfOneTurnAreOneWriteThatNoChangeWaitsFor)
{
    SaveRecorder recorder(SaveRecorder::Start::Open, SaveRecorder::Disk::Written);
    // Set up ahead of the home, so that the store's saves go through the recording writer from the
    // start.
    SharedSaveQueue saves(recorder.writer());
    testsupport::TemporaryHome home;
    // Waits for the queue before counting, so a save that was handed over but not finished is
    // included. Without the wait, the count of 0 within the turn would prove little.
    const auto writes = [&] {
        saves.queue().waitForAll();
        return recorder.written().size();
    };
    UserDefaults& defaults = home.defaults();
    defaults.setObject("a", 1);
    defaults.setObject("b", 2);
    defaults.save();
    defaults.removeObjectForKey("a");
    defaults.setBool("c", true);
    defaults.save();
    EXPECT_EQ(writes(), 0) << "nothing is written within the turn";
    EXPECT_EQ(defaults.integerForKey("b"), 2) << "the values in memory are the truth";

    testsupport::drainEvents();
    // Four changes and two calls of save() end in a single write, because the turn of the loop
    // gathers them.
    EXPECT_EQ(writes(), 1);
    const UserDefaults written(home.settingsFile());
    // The key a was set and removed within the same turn, so the file does not contain it.
    EXPECT_EQ(written.persistentDomain(), (QVariantMap{{"b", 2}, {"c", true}}));

    defaults.save(); // nothing changed
    testsupport::drainEvents();
    EXPECT_EQ(writes(), 1);
    defaults.setObject("d", 4);
    testsupport::drainEvents();
    // One more change brings one more write, so the skipped save before it has not switched saving
    // off.
    EXPECT_EQ(writes(), 2);
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(writes(), 2) << "synchronize() only waits when everything is handed over";
}

TEST(UserDefaults, SynchronizeReturnsOnlyOnceASaveUnderWayIsWritten)
{
    SaveRecorder recorder(SaveRecorder::Start::Held, SaveRecorder::Disk::Written);
    SharedSaveQueue saves(recorder.writer());
    testsupport::TemporaryHome home;
    home.defaults().setObject("kept", 1);
    testsupport::drainEvents(); // handed over: the writer holds it
    // The save must have begun in the writer, or synchronize() would meet one that is still
    // waiting in the queue, which is a different case.
    recorder.waitUntilStarted();
    // Opened from a second thread because synchronize() blocks this one until the held save is
    // written; opening the writer after it would never happen.
    std::thread opener([&recorder] { recorder.open(); });
    const bool saved = home.defaults().synchronize(); // as the app does when it quits
    // Taken right after the return and before join(), so a write that finished later would be
    // missing from the list.
    const QStringList writtenThen = recorder.written();
    opener.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(writtenThen.size(), 1) << "returned before the write";
    EXPECT_EQ(UserDefaults(home.settingsFile()).integerForKey("kept"), 1);
}

// The quit: no later turn comes, so the changes are handed over at once, and the disk's
// time passes while the caller does other work; synchronize() then waits for them and for
// any change made meanwhile.
TEST(UserDefaults, SaveNowHandsTheChangesOverWithoutATurnOrAWaitAndSynchronizeWaitsForThem)
{
    SaveRecorder recorder(SaveRecorder::Start::Held, SaveRecorder::Disk::Written);
    SharedSaveQueue saves(recorder.writer());
    testsupport::TemporaryHome home;
    UserDefaults& defaults = home.defaults();
    defaults.setObject("kept", 1);
    defaults.saveNow();
    // No event loop runs here, so if saveNow() merely scheduled the save, the writer would not
    // start and this wait would not end.
    recorder.waitUntilStarted(); // handed over without a turn of the loop
    EXPECT_TRUE(recorder.written().isEmpty()) << "saveNow() waited for the disk";

    // The first save took its values before this change, so a second write is needed, and
    // synchronize() has to wait for both.
    defaults.setObject("later", 2); // while the first save is under way
    std::thread opener([&recorder] { recorder.open(); });
    const bool saved = defaults.synchronize();
    const QStringList writtenThen = recorder.written();
    opener.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(writtenThen.size(), 2) << "synchronize() returned before every change was written";
    const UserDefaults written(home.settingsFile());
    EXPECT_EQ(written.persistentDomain(), (QVariantMap{{"kept", 1}, {"later", 2}}));

    defaults.saveNow(); // nothing changed since
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(recorder.written().size(), 2) << "saveNow() wrote settings that had not changed";
}

TEST(UserDefaults, AFailedSaveAfterTheTurnIsLoggedOnceAndStillPendingForSynchronize)
{
    testsupport::TemporaryHome home;
    // A directory in the place of the file makes the save fail, here first in the one that the
    // loop turn starts.
    ASSERT_TRUE(QDir().mkpath(home.settingsFile()));
    QStringList lines;
    auto previousSink = platform::log::setSink([&lines](const QString& line) { lines << line; });
    {
        UserDefaults defaults(home.settingsFile());
        defaults.setObject("kept", 1);
        testsupport::drainEvents();
        // The save runs apart from this thread and nobody waits for it, so the loop is kept
        // turning until its failure has reached the log.
        EXPECT_TRUE(testsupport::runUntil([&lines] { return !lines.isEmpty(); })) << "a save nobody waits for reports its failure";
        // Tries the pending change again and reports the failure by its return value; the log must
        // not gain a second line for it.
        EXPECT_FALSE(defaults.synchronize());
        EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();

        // Nothing changed since, and still the change is written once the file can be.
        ASSERT_TRUE(QDir(home.settingsFile()).removeRecursively());
        EXPECT_TRUE(defaults.synchronize());
    }
    platform::log::setSink(previousSink);
    // Read after the first store is gone, so the value can only come from the file that the last
    // synchronize() wrote.
    EXPECT_EQ(UserDefaults(home.settingsFile()).integerForKey("kept"), 1);
}
