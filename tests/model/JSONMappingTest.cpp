/*
 * Checks how JSON records are turned into property values, through a probe class whose mapping
 * rules each test supplies as a function. Mapping a record reaches the probe's override, which
 * lets the current rules fill the configuration and then hands over to the base class; the tests
 * read the outcome off the probe's public fields. The rules sit in one static that nested probes
 * use as well, so the fixture clears it after each test. Other tests go straight to the
 * configuration, the key index, key path lookup and the ready-made transform blocks.
 */
#include "MZRCommonJSONMappingBlocks.h"
#include "MZRDisplayDateFormat.h"
#include "MZRJSONKeyIndex.h"
#include "MZRJSONMapping.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A small model whose rules each test sets.
class Probe : public MZRJSONObject<Probe> {
public:
    // Static because mzr_objectWithJSONDictionary makes the probe itself, which leaves a test no
    // instance to prepare beforehand. Probes built for "child" and "children" run the same rules.
    static inline std::function<void(Probe&, MZRJSONMappingConfiguration&)> rules;

    QString titel;
    // A QVariant, so that a property never stored (invalid) can be told from a stored 0.
    QVariant count;
    bool flag = false;
    QJsonObject bewertungsStatistik;
    QJsonArray tags;
    std::shared_ptr<Probe> child;
    std::vector<std::shared_ptr<Probe>> children;

    // The names here serve twice: as plain keys that map without a rule, and as the property names
    // that rules refer to. The table is built on the first call and shared from then on.
    static const MZRJSONPropertyTable& jsonPropertyTable()
    {
        static const MZRJSONPropertyTable table{
            mzr_jsonProperty<&Probe::titel>(QStringLiteral("titel")),
            mzr_jsonProperty<&Probe::count>(QStringLiteral("count")),
            mzr_jsonProperty<&Probe::flag>(QStringLiteral("flag")),
            mzr_jsonProperty<&Probe::bewertungsStatistik>(QStringLiteral("bewertungsStatistik")),
            mzr_jsonProperty<&Probe::tags>(QStringLiteral("tags")),
            mzr_jsonProperty<&Probe::child>(QStringLiteral("child")),
            mzr_jsonProperty<&Probe::children>(QStringLiteral("children")),
        };
        return table;
    }

    // The rules must run before the base class call, since that call reads the configuration they
    // fill.
    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override
    {
        // Calling an empty std::function throws, and tests without rules leave it empty.
        if (rules)
            rules(*this, configuration);
        MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
    }
};

// Malformed text gives an empty object and no error, so a typo in a literal shows up only as
// properties that were not set.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

class JSONMapping : public ::testing::Test {
protected:
    // Some rules capture locals of their test by reference. Left in place, they would reach the
    // next test with dangling references.
    void TearDown() override { Probe::rules = nullptr; }
};

} // namespace

TEST_F(JSONMapping, UsableValues)
{
    // Text counts as blank when only whitespace is left, yet " a " is usable. Zero and false are
    // real values and must not be mistaken for missing ones.
    const struct {
        const char* name;
        QJsonValue value;
        bool usable;
    } cases[] = {
        {"missing", QJsonValue(QJsonValue::Undefined), false},
        {"null", QJsonValue(QJsonValue::Null), false},
        {"empty text", QJsonValue(QString()), false},
        {"blank text", QJsonValue(QStringLiteral("  \n\t ")), false},
        {"empty array", QJsonArray(), false},
        {"empty object", QJsonObject(), false},
        {"zero", QJsonValue(0), true},
        {"false", QJsonValue(false), true},
        {"text", QJsonValue(QStringLiteral(" a ")), true},
        {"array", QJsonArray{1}, true},
        {"object", QJsonObject{{"a", 1}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MZRJSONMappable::mzr_isValidJSONData(c.value), c.usable) << c.name;
}

TEST_F(JSONMapping, UnusableValuesKeepThePropertyAndZeroAndFalseAreStored)
{
    Probe::rules = [](Probe&, MZRJSONMappingConfiguration& c) {
        c.addMappingFromAttributeKeyPath("wert.anzahl", "count");
        c.addMappingFromAttributeKeyPath("wert.name", "titel");
        c.addMappingFromAttributeKeyPath("wert.an", "flag");
    };
    Probe probe;
    // The starting values differ from the defaults, so a property that was reset would be noticed
    // as well as one that was overwritten.
    probe.titel = "before";
    probe.count = 7;
    probe.flag = true;
    MZRJSONMappingConfiguration blank;
    // Three ways to bring nothing: "anzahl" is null, "name" is only spaces, and "an" is absent.
    probe.mzr_updatePropertiesWithJSONDictionary(json(R"({"wert": {"anzahl": null, "name": "   "}})"), blank);
    EXPECT_EQ(probe.titel, "before");
    EXPECT_EQ(probe.count.toInt(), 7);
    EXPECT_TRUE(probe.flag);

    // Each run gets its own configuration, because the override adds the rules to whichever one it
    // is given.
    MZRJSONMappingConfiguration zero;
    probe.mzr_updatePropertiesWithJSONDictionary(json(R"({"wert": {"anzahl": 0, "an": false}})"), zero);
    // Compared as a QVariant, because toInt() would also give 0 for an invalid one.
    EXPECT_EQ(probe.count, QVariant(qint64(0)));
    EXPECT_FALSE(probe.flag);
}

// A transform has two ways to decline. An invalid QVariant means "no result, take the raw value",
// so "titel" receives the text itself; the JSON null marker means "store nothing", so "count"
// stays 3 although the record brings 9.
TEST_F(JSONMapping, TransformResultNilStoresTheRawValueAndNullLeavesTheProperty)
{
    QStringList stored;
    Probe::rules = [](Probe&, MZRJSONMappingConfiguration& c) {
        c.addMappingFromAttributeKeyPath(
            "roh", "titel",
            [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue&) { return QVariant(); });
        c.addMappingFromAttributeKeyPath(
            "nichts", "count",
            [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue&) { return mzr_JSONNull(); });
    };
    Probe probe;
    probe.count = 3;
    MZRJSONMappingConfiguration configuration;
    // The mapping step is called directly below and not through the probe's override, so the rules
    // have to be put into the configuration by hand.
    Probe::rules(probe, configuration);
    stored = probe.mzr_attributesToPropertyMappingWithJSONDictionary(json(R"({"roh": "unverändert", "nichts": 9})"),
                                                                     configuration);
    EXPECT_EQ(probe.titel, QStringLiteral("unverändert"));
    EXPECT_EQ(probe.count.toInt(), 3);
    EXPECT_EQ(stored, QStringList{"roh"}) << "a key path left untouched does not count as stored";
}

TEST_F(JSONMapping, PlainKeysNeedNoRuleUnlessARuleReadsBelowThem)
{
    // The first component of this key path is also the name of a property, so without the
    // exclusion the whole nested object would be stored there too.
    Probe::rules = [](Probe&, MZRJSONMappingConfiguration& c) {
        c.addMappingFromAttributeKeyPath("bewertungsStatistik.anzahlBewertungen", "count");
    };
    const auto probe = Probe::mzr_objectWithJSONDictionary(
        json(R"({"titel": "Ohne Regel", "bewertungsStatistik": {"anzahlBewertungen": 17}, "unbekannt": 1})"));
    EXPECT_EQ(probe->titel, "Ohne Regel");
    EXPECT_EQ(probe->count.toInt(), 17);
    EXPECT_TRUE(probe->bewertungsStatistik.isEmpty()) << "the first component of a configured key path is no plain key";
}

// Without rules each key maps to the property of its name, and the kinds clash: a number for a
// text, a text for a number, an object for an array. Each property keeps its default and the
// mapping goes on.
TEST_F(JSONMapping, ValuesThatDoNotFitThePropertyAreSkipped)
{
    const auto probe
        = Probe::mzr_objectWithJSONDictionary(json(R"({"titel": 42, "count": "viele", "tags": {"a": 1}})"));
    EXPECT_TRUE(probe->titel.isNull());
    EXPECT_FALSE(probe->count.isValid());
    EXPECT_TRUE(probe->tags.isEmpty());
}

TEST_F(JSONMapping, ClassMappingsBuildObjectsAndListsWithTheirOwnRules)
{
    // The nested probes run these rules too. The recursion ends with the data, as the inner
    // records hold neither "kind" nor "kinder".
    Probe::rules = [](Probe&, MZRJSONMappingConfiguration& c) {
        c.addMappingFromAttributeKeyPath("kind", "child", MZRJSONClass::of<Probe>());
        c.addMappingFromAttributeKeyPath("kinder", "children", MZRJSONClass::of<Probe>());
    };
    // The 5 is dropped and leaves no gap: three elements give two objects, and "b" moves from
    // index 2 to index 1.
    const auto probe = Probe::mzr_objectWithJSONDictionary(
        json(R"({"kind": {"titel": "eins"}, "kinder": [{"titel": "a"}, 5, {"titel": "b"}]})"));
    ASSERT_TRUE(probe->child);
    EXPECT_EQ(probe->child->titel, "eins");
    ASSERT_EQ(probe->children.size(), 2u) << "elements that are not objects are left out";
    EXPECT_EQ(probe->children[1]->titel, "b");

    MZRJSONMappingConfiguration again;
    probe->mzr_updatePropertiesWithJSONDictionary(json(R"({"kinder": []})"), again);
    EXPECT_EQ(probe->children.size(), 2u) << "an empty array is not usable and keeps the list";
}

TEST_F(JSONMapping, AnAttributeBlockWinsOverAKeyPathMappingOfTheSameKeyPath)
{
    int calls = 0;
    // Both kinds of rule are registered for "name". The key path mapping alone would store "Anna";
    // the "block: " prefix shows which one ran. An attribute block returns nothing and must write
    // the property itself.
    Probe::rules = [&calls](Probe&, MZRJSONMappingConfiguration& c) {
        c.addMappingFromAttributeKeyPath("name", "titel");
        c.setMappingForAttributeKeyPath("name",
                                        [&calls](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
                                            ++calls;
                                            // The cast holds because these rules are run only by
                                            // Probe's own override.
                                            static_cast<Probe&>(object).titel = "block: " + value.toString();
                                        });
    };
    const auto probe = Probe::mzr_objectWithJSONDictionary(json(R"({"name": "Anna"})"));
    EXPECT_EQ(probe->titel, "block: Anna");
    // An empty text is not usable, so it never reaches the block: the counter stays at 1, and the
    // key path mapping does not step in either.
    const auto blank = Probe::mzr_objectWithJSONDictionary(json(R"({"name": ""})"));
    EXPECT_TRUE(blank->titel.isNull());
    EXPECT_EQ(calls, 1);
}

// One key path is registered four times, and each time the new property name replaces the old one.
// A transform survives a plain registration, but a class mapping removes it and a later transform
// removes the class mapping, so the two are never held together.
TEST_F(JSONMapping, ConfigurationKeepsOneRulePerKeyPath)
{
    MZRJSONMappingConfiguration c;
    const auto block = [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue&) { return QVariant(); };
    c.addMappingFromAttributeKeyPath("a", "first", block);
    c.addMappingFromAttributeKeyPath("a", "second");
    EXPECT_EQ(c.valueMappings().value("a"), "second");
    EXPECT_EQ(c.blockMappings(), QStringList{"a"}) << "a plain re-registration keeps the transform";
    c.addMappingFromAttributeKeyPath("a", "third", MZRJSONClass::of<Probe>());
    EXPECT_TRUE(c.blockMappings().isEmpty());
    EXPECT_EQ(c.classMappings(), QStringList{"a"});
    c.addMappingFromAttributeKeyPath("a", "fourth", block);
    EXPECT_TRUE(c.classMappings().isEmpty());

    // Attribute blocks are kept apart from value mappings, yet allAttributes lists both and
    // removeAttributeMappings clears both.
    c.setMappingForAttributeKeyPath("b.c", [](MZRJSONMappable&, const QString&, const QJsonValue&) {});
    EXPECT_EQ(c.allAttributes(), (QStringList{"a", "b.c"}));
    c.removeAttributeMappings({"a", "b.c"});
    EXPECT_TRUE(c.allAttributes().isEmpty());
}

TEST_F(JSONMapping, KeyIndexFindsEachKeyItHoldsAndNoOther)
{
    // Enough keys that many share a first slot and probe on.
    MZRJSONKeyIndex index;
    // The escapes give a key with letters outside ASCII whatever the encoding of the source. With
    // the loop below there are 306 keys, and "key0" takes position 6.
    QStringList keys{"titel", "coverbild", "bewertungsStatistik", QStringLiteral("gr\u00f6\u00dfe"), "a", "b"};
    for (int i = 0; i < 300; ++i)
        keys.append(QStringLiteral("key%1").arg(i));
    // add returns the position of the key, counted in order of insertion, so for new keys it
    // equals the loop index.
    for (qsizetype i = 0; i < keys.size(); ++i)
        ASSERT_EQ(index.add(keys[i]), i);
    EXPECT_EQ(index.add("coverbild"), 1) << "a key held already keeps its position";
    EXPECT_EQ(index.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(index.indexOf(keys[i]), i) << keys[i].toStdString();
    // Near misses: a shorter and a longer form, another case, the number after the last one added,
    // and two held keys joined together.
    for (const char* absent : {"", "tite", "titelx", "Titel", "key300", "key-1", "groesse", "ab"})
        EXPECT_EQ(index.indexOf(QString::fromLatin1(absent)), -1) << absent;
    // A lookup must also work on an index to which nothing was ever added.
    EXPECT_EQ(MZRJSONKeyIndex().indexOf(u"titel"), -1);
}

TEST_F(JSONMapping, ArraysOfRecords)
{
    EXPECT_TRUE(Probe::mzr_arrayOfObjectsWithJSONArray(QJsonArray()).empty());
    const auto probes = Probe::mzr_arrayOfObjectsWithJSONArray(QJsonArray{QJsonObject{{"titel", "x"}}, QJsonObject{}});
    ASSERT_EQ(probes.size(), 2u) << "an empty record still gives an object";
    EXPECT_EQ(probes[0]->titel, "x");
}

TEST_F(JSONMapping, KeyPathsDescendObjectsAndMapOverArrays)
{
    const QJsonObject record = json(R"({"a": {"b": {"c": 1}}, "liste": [{"name": "x"}, {}, {"name": "y"}]})");
    EXPECT_EQ(mzr_valueForKeyPath(record, u"a.b.c").toInt(), 1);
    EXPECT_TRUE(mzr_valueForKeyPath(record, u"a.x.c").isUndefined());
    EXPECT_TRUE(mzr_valueForKeyPath(record, u"a.b.c.d").isUndefined());
    // An element without the name contributes null instead of being skipped, so three elements
    // give three results and positions still match the source array.
    EXPECT_EQ(mzr_valueForKeyPath(record, u"liste.name"), QJsonValue(QJsonArray{"x", QJsonValue::Null, "y"}));
}

TEST_F(JSONMapping, RatingBlockRoundsTenthsToWholeStars)
{
    const auto& rating = MZRCommonJSONMappingBlocks::ratingMappingBlock();
    Probe probe;
    // Halves round up: 44 tenths are 4.4 and give 4, while 45 are 4.5 and give 5. The 5 and 45
    // also rule out rounding halves to the even number, which would give 0 and 4.
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 1}, {14, 1}, {44, 4}, {45, 5}, {50, 5}};
    for (const auto& [tenths, stars] : cases)
        EXPECT_EQ(rating(probe, "rating", "r", tenths).toInt(), stars) << tenths;
    // A value that is no number gives the null marker, which in a mapping leaves the property as
    // it was.
    EXPECT_TRUE(mzr_isJSONNull(rating(probe, "rating", "r", QJsonObject{{"a", 1}})));
}

TEST_F(JSONMapping, TimeStampBlocks)
{
    Probe p;
    // The timestamps are in milliseconds: 24 * 60 * 60 * 1000 = 86400000 is exactly one day after
    // the start of 1970. QDateTime compares instants, so the time zone of the result does not
    // matter.
    const QDateTime secondDay(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(MZRCommonJSONMappingBlocks::unixTimestampToDateMappingBlock()(p, "date", "d", 86400000.0).toDateTime(),
              secondDay);
    EXPECT_EQ(MZRCommonJSONMappingBlocks::unixTimestampToDateMappingBlock()(p, "date", "d", QStringLiteral("86400000"))
                  .toDateTime(),
              secondDay);
    // The expected text comes from the display formatter itself, so the test does not depend on
    // how a date is written.
    EXPECT_EQ(MZRCommonJSONMappingBlocks::dateFormattingMappingBlock()(p, "d", "d", 86400000.0).toString(),
              mzr_dateString(secondDay));
    EXPECT_EQ(MZRCommonJSONMappingBlocks::toStringMappingBlock()(p, "p", "plz", 12345).toString(), "12345");
    EXPECT_EQ(MZRCommonJSONMappingBlocks::toStringMappingBlock()(p, "p", "plz", 2.5).toString(), "2.5");
}

TEST_F(JSONMapping, ReceivedNumbersNoIntegerHoldsReadAsMissing)
{
    Probe p;
    const auto& rating = MZRCommonJSONMappingBlocks::ratingMappingBlock();
    const auto& date = MZRCommonJSONMappingBlocks::unixTimestampToDateMappingBlock();
    const auto& dateText = MZRCommonJSONMappingBlocks::dateFormattingMappingBlock();
    // Converting a double outside the integer's range is undefined in C++, so the range has to be
    // checked first. The largest qint64 is about 9.22e18: 9.3e18 lies just above it, and the
    // 9.2e18 further down just below. The text "1e999" exceeds even a double.
    for (const QJsonValue& received : {QJsonValue(1e300), QJsonValue(-1e300), QJsonValue(9.3e18), QJsonValue("1e999")}) {
        const QString what = mzr_descriptionOfJSONValue(received);
        EXPECT_TRUE(mzr_isJSONNull(rating(p, "rating", "bewertung", received))) << what.toStdString();
        EXPECT_TRUE(mzr_isJSONNull(date(p, "date", "angelegtAm", received))) << what.toStdString();
        EXPECT_TRUE(mzr_isJSONNull(dateText(p, "date", "datum", received))) << what.toStdString();
        EXPECT_EQ(mzr_number::integerValue(mzr_number::fromJSON(received)), 0) << what.toStdString();
    }
    EXPECT_EQ(rating(p, "rating", "bewertung", 9.2e18).toLongLong(), 920000000000000000) << "large, but an integer";
    // The fraction is cut off towards zero; rounding down would give -8.
    EXPECT_EQ(mzr_number::integerValue(-7.9), -7);
}
