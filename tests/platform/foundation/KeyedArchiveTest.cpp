/*
 * Round-trips objects through KeyedArchiver and KeyedUnarchiver, then feeds the unarchiver
 * archives that are renamed, mistyped, cut short or nested too deeply. Sample carries one member
 * for each coder call under test, and Other stands for a class the data does not contain. Tests
 * either archive a real Sample or build the CBOR by hand and wrap it with archiveOf, which
 * supplies a valid envelope so that only the root is in question. A bad member is expected to cost
 * just that member, while a bad envelope or root gives a null pointer or an empty vector.
 */
#include "foundation/KeyedArchive.h"

#include <QCborArray>
#include <QCborMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

// The string keys tie the two directions together: encodeWithCoder and decode must use the same
// key and matching kinds of call for a member, or it silently comes back as missing. A new member
// needs a line in both. Because child and children are Samples again, one class is enough to test
// nesting.
class Sample : public platform::Coding {
public:
    // Hand-built archives put this name under "$class", and the alias test uses it as the target
    // of the old name.
    static inline const QString ClassName = QStringLiteral("TestSample");
    QString text;
    qint64 integer = 0;
    bool flag = false;
    QDateTime date;
    QVariant number;
    QVariant plist;
    std::shared_ptr<Sample> child;
    std::vector<std::shared_ptr<Sample>> children;

    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeString("text", text);
        coder.encodeInteger("integer", integer);
        coder.encodeBool("flag", flag);
        coder.encodeDate("date", date);
        coder.encodeNumber("number", number);
        coder.encodePropertyList("plist", plist);
        coder.encodeObject("child", child);
        coder.encodeObjects("children", children);
    }
    static std::shared_ptr<Sample> decode(KeyedUnarchiver& coder)
    {
        auto sample = std::make_shared<Sample>();
        sample->text = coder.decodeString("text");
        sample->integer = coder.decodeInteger("integer");
        sample->flag = coder.decodeBool("flag");
        sample->date = coder.decodeDate("date");
        sample->number = coder.decodeNumber("number");
        sample->plist = coder.decodePropertyList("plist");
        sample->child = coder.decodeObjectOfClass<Sample>("child");
        sample->children = coder.decodeArrayOfObjectsOfClass<Sample>("children");
        return sample;
    }
};

// Writes no keys and reads none, so when a test asks for Other and gets nothing, the cause is the
// class check and not a member that failed to decode.
class Other : public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("TestOther");
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(KeyedArchiver&) const override {}
    static std::shared_ptr<Other> decode(KeyedUnarchiver&) { return std::make_shared<Other>(); }
};

// Wraps a root in the three envelope keys with version 1. The root is passed on as it is, so
// callers can hand in something that is no object at all, such as the number 42.
QByteArray archiveOf(const QCborValue& root)
{
    QCborMap archive;
    archive.insert(QStringLiteral("$archiver"), QStringLiteral("MZRKeyedArchive"));
    archive.insert(QStringLiteral("$version"), 1);
    archive.insert(QStringLiteral("$top"), root);
    return archive.toCborValue().toCbor();
}

} // namespace

TEST(KeyedArchive, RoundTripKeepsEveryKindOfValueAndNesting)
{
    Sample sample;
    sample.text = QStringLiteral("Grüße");
    sample.integer = -42;
    sample.flag = true;
    // A fixed UTC time, 1400000000 seconds after the epoch, keeps the comparison independent of
    // the machine's time zone.
    sample.date = QDateTime(QDate(2014, 5, 13), QTime(16, 53, 20), Qt::UTC);
    sample.number = 2.5;
    sample.plist = QVariantMap{{"k", QVariantList{1, QStringLiteral("two")}}};
    sample.child = std::make_shared<Sample>();
    sample.child->text = QStringLiteral("child");
    sample.children = {std::make_shared<Sample>(), std::make_shared<Sample>()};
    // Only the second element is changed, so finding 2 at index 1 of the copy shows that the order
    // of the list was kept.
    sample.children[1]->integer = 2;

    const auto copy = KeyedUnarchiver::unarchiveObjectOfClass<Sample>(KeyedArchiver::archivedDataWithRootObject(sample));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, sample.text);
    EXPECT_EQ(copy->integer, -42);
    EXPECT_TRUE(copy->flag);
    EXPECT_EQ(copy->date, sample.date);
    EXPECT_EQ(copy->number.toDouble(), 2.5);
    EXPECT_EQ(copy->plist.toMap().value("k").toList().value(1).toString(), "two");
    ASSERT_TRUE(copy->child);
    EXPECT_EQ(copy->child->text, "child");
    ASSERT_EQ(copy->children.size(), 2u);
    EXPECT_EQ(copy->children[1]->integer, 2);
}

TEST(KeyedArchive, MissingKeysDecodeAsNilNoAndZero)
{
    Sample empty;
    const auto copy = KeyedUnarchiver::unarchiveObjectOfClass<Sample>(KeyedArchiver::archivedDataWithRootObject(empty));
    // The object itself must still be there: a null copy would mean a refused archive, which is a
    // different outcome from an object whose members are empty.
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->text.isNull());
    EXPECT_FALSE(copy->number.isValid());
    EXPECT_FALSE(copy->date.isValid());
    EXPECT_FALSE(copy->child);
}

TEST(KeyedArchive, ArrayRootAndClassChecks)
{
    std::vector<std::shared_ptr<Sample>> list{std::make_shared<Sample>(), std::make_shared<Sample>()};
    list[0]->text = QStringLiteral("first");
    const QByteArray data = KeyedArchiver::archivedDataWithRootObjects(list);
    const auto copy = KeyedUnarchiver::unarchiveArrayOfClass<Sample>(data);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0]->text, "first");

    KeyedUnarchiver::ensureRegistered<Other>();
    // The data holds a TestSample, which is well formed but not what the caller asked for. Handing
    // it out as an Other would give the caller a pointer of the wrong type.
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectOfClass<Other>(KeyedArchiver::archivedDataWithRootObject(*list[0])))
        << "an archive of another class is refused";
    // For an array the refusal shows as an empty vector, not as two null elements a caller would
    // have to check for.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveArrayOfClass<Other>(data).empty());
}

TEST(KeyedArchive, RenamedClassReadsThroughItsAlias)
{
    KeyedUnarchiver::ensureRegistered<Sample>();
    // Maps the name found in old data to the current one. The object below carries only the old
    // name, so it can be decoded as a Sample only through this entry.
    KeyedUnarchiver::registerClassAlias("OldTestSample", Sample::ClassName);
    QCborMap object;
    object.insert(QStringLiteral("$class"), QStringLiteral("OldTestSample"));
    object.insert(QStringLiteral("text"), QStringLiteral("from an old version"));
    const auto sample = KeyedUnarchiver::unarchiveObjectOfClass<Sample>(archiveOf(QCborValue(QCborTag(0x4d5a52), object)));
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->text, "from an old version");
}

TEST(KeyedArchive, ValuesOfTheWrongTypeDecodeAsNil)
{
    KeyedUnarchiver::ensureRegistered<Sample>();
    QCborMap object;
    object.insert(QStringLiteral("$class"), Sample::ClassName);
    object.insert(QStringLiteral("text"), 17);
    object.insert(QStringLiteral("date"), QStringLiteral("yesterday"));
    object.insert(QStringLiteral("child"), QStringLiteral("not an object"));
    // Neither element is an object. They are expected to be dropped, leaving an empty list and no
    // null pointers in it.
    object.insert(QStringLiteral("children"), QCborArray{1, QStringLiteral("x")});
    const auto sample = KeyedUnarchiver::unarchiveObjectOfClass<Sample>(archiveOf(QCborValue(QCborTag(0x4d5a52), object)));
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->text.isNull());
    EXPECT_FALSE(sample->date.isValid());
    EXPECT_FALSE(sample->child);
    EXPECT_TRUE(sample->children.empty());
}

TEST(KeyedArchive, AnIntegerNoInt64HoldsDecodesAsMissing)
{
    KeyedUnarchiver::ensureRegistered<Sample>();
    struct Case {
        double stored;
        qint64 expected;
    };
    // Casting a double outside the range of qint64 is undefined in C++, so the range has to be
    // checked before the conversion. 9.3e18 is the close case: the largest qint64 is about
    // 9.22e18. A fraction is no error and is cut toward zero, so -41.7 gives -41 and not -42.
    const Case cases[] = {{1e300, 0}, {-1e300, 0}, {std::nan(""), 0}, {-std::numeric_limits<double>::infinity(), 0},
                          {9.3e18, 0}, {-41.7, -41}};
    for (const Case& c : cases) {
        QCborMap object{{QStringLiteral("$class"), Sample::ClassName}, {QStringLiteral("integer"), c.stored},
                        {QStringLiteral("text"), QStringLiteral("kept")}};
        const auto sample = KeyedUnarchiver::unarchiveObjectOfClass<Sample>(archiveOf(QCborValue(QCborTag(0x4d5a52), object)));
        ASSERT_TRUE(sample) << c.stored;
        EXPECT_EQ(sample->integer, c.expected) << c.stored;
        EXPECT_EQ(sample->text, "kept") << "the rest of the object is read";
    }

    // A damaged format version is no version 1.
    QCborMap archive{{QStringLiteral("$archiver"), QStringLiteral("MZRKeyedArchive")}, {QStringLiteral("$version"), 1e300},
                     {QStringLiteral("$top"), QCborValue(QCborTag(0x4d5a52), QCborMap{{QStringLiteral("$class"), Sample::ClassName}})}};
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectOfClass<Sample>(archive.toCborValue().toCbor()));
}

TEST(KeyedArchive, DamagedOrHostileDataGivesNil)
{
    Sample sample;
    sample.text = QStringLiteral("x");
    // Source of the truncated case below: half of a valid archive starts correctly and ends in the
    // middle.
    const QByteArray good = KeyedArchiver::archivedDataWithRootObject(sample);

    // A chain of objects nested far deeper than any model nests.
    QCborValue deep(QCborTag(0x4d5a52), QCborMap{{QStringLiteral("$class"), Sample::ClassName}});
    // Builds from the inside out: each pass puts the value so far under "child" of a new object,
    // which gives 201 nested objects after 200 passes.
    for (int i = 0; i < 200; ++i) {
        QCborMap outer{{QStringLiteral("$class"), Sample::ClassName}};
        outer.insert(QStringLiteral("child"), deep);
        deep = QCborValue(QCborTag(0x4d5a52), outer);
    }

    // The cases reach further in one by one: no bytes, half an archive, bytes that are no archive,
    // valid CBOR without the envelope, then a correct envelope whose root is a number, names an
    // unknown class, or has the object tag around something other than a map. The garbage needs
    // its explicit length of 10, since its third byte is zero and would otherwise end the string.
    const QList<QByteArray> cases{
        QByteArray(),
        good.left(good.size() / 2),
        QByteArray("\xff\xfe\x00garbage", 10),
        QCborValue(QStringLiteral("just a string")).toCbor(),
        archiveOf(QCborValue(42)),
        archiveOf(QCborValue(QCborTag(0x4d5a52), QCborMap{{QStringLiteral("$class"), QStringLiteral("NoSuchClass")}})),
        archiveOf(QCborValue(QCborTag(0x4d5a52), QCborValue(7))),
    };
    for (const QByteArray& data : cases)
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectOfClass<Sample>(data)) << data.toHex().left(40).constData();

    // Nesting is cut off at a bounded depth instead of recursing on and on.
    auto root = KeyedUnarchiver::unarchiveObjectOfClass<Sample>(archiveOf(deep));
    // Counts the objects that survived along the child chain. The outer ones must be kept, more
    // than 8 of them, and the count must stay below 64 although the data holds 201.
    int levels = 0;
    for (auto node = root; node; node = node->child)
        ++levels;
    EXPECT_GT(levels, 8);
    EXPECT_LT(levels, 64);
}

TEST(KeyedArchive, AnArrayPutTogetherFromEncodedObjectsIsTheSameArchive)
{
    // The counts sit on both sides of the points where a CBOR array header changes size: up to 23
    // the length fits in the first byte, 24 to 255 take one more byte, 256 to 65535 two, and 70000
    // needs four. A header written in the wrong width would make the bytes differ from the
    // archiver's own.
    for (std::size_t count : {0u, 1u, 23u, 24u, 255u, 256u, 70000u}) {
        std::vector<std::shared_ptr<Sample>> list;
        std::vector<QByteArray> chunks;
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(std::make_shared<Sample>());
            // A different integer in each object makes a swapped or repeated chunk show up in the
            // comparison.
            list.back()->integer = qint64(i);
            chunks.push_back(KeyedArchiver::encodedObjectData(*list.back()));
        }
        const QByteArray composed = KeyedArchiver::archivedDataWithRootArrayOfEncodedObjects(chunks);
        EXPECT_EQ(composed, KeyedArchiver::archivedDataWithRootObjects(list)) << count;
        EXPECT_EQ(KeyedUnarchiver::unarchiveArrayOfClass<Sample>(composed).size(), count);
    }
}
