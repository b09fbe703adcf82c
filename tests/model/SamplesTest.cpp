/*
 * Covers the samples of an article: how the "typ" text of a record becomes a kind number, how kind
 * and address survive an archive, and how two sets are joined without holding the same sample
 * twice. A sample is identified by kind and address together, and both the archive test and the
 * union rely on that.
 */
#include "MZRShopArticleSample.h"

#include "foundation/KeyedArchive.h"

#include <gtest/gtest.h>

TEST(ShopArticleSample, KindFromTyp)
{
    // Only the exact lower-case words give a kind. "Trailer" with a capital, an unknown word, a
    // number and a record without "typ" all fall back to 0, and the object is still created.
    const struct {
        QJsonObject record;
        quint64 sampleType;
    } cases[] = {
        {{{"typ", "trailer"}, {"url", "https://trailer.example.org/t.mp4"}}, 6},
        {{{"typ", "epub"}}, 1},
        {{{"typ", "randomhouse"}}, 4},
        {{{"typ", "Trailer"}}, 0},
        {{{"typ", "hoerprobe"}}, 0},
        {{{"typ", 1}}, 0},
        {{{"url", "https://x.example.org"}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MZRShopArticleSample::mzr_objectWithJSONDictionary(c.record)->sampleType(), c.sampleType)
            << c.record.value("typ").toString().toStdString();
    EXPECT_EQ(MZRShopArticleSample::mzr_objectWithJSONDictionary(cases[0].record)->sampleURL(),
              "https://trailer.example.org/t.mp4");
}

TEST(ShopArticleSample, ArchiveRoundTrip)
{
    MZRShopArticleSample sample;
    sample.setSampleType(5);
    sample.setSampleURL("https://hoerprobe.example.org/1.mp3");
    const auto copy = platform::KeyedUnarchiver::unarchiveObjectOfClass<MZRShopArticleSample>(
        platform::KeyedArchiver::archivedDataWithRootObject(sample));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqualToSample(sample));

    const auto withoutURL = platform::KeyedUnarchiver::unarchiveObjectOfClass<MZRShopArticleSample>(
        platform::KeyedArchiver::archivedDataWithRootObject(MZRShopArticleSample()));
    ASSERT_TRUE(withoutURL);
    // An address that was not set comes back as a null string, so it stays distinct from an
    // address that is there but empty.
    EXPECT_TRUE(withoutURL->sampleURL().isNull());
    EXPECT_EQ(withoutURL->sampleType(), 0u);
}

TEST(ShopArticleSample, SetsHoldEachKindAndURLOnce)
{
    auto make = [](quint64 type, const QString& url) {
        auto sample = std::make_shared<MZRShopArticleSample>();
        sample->setSampleType(type);
        sample->setSampleURL(url);
        return sample;
    };
    const MZRShopArticleSampleSet first{make(1, "a"), make(2, "a")};
    // The null pointer checks that the union skips empty entries instead of reading them or
    // counting them.
    const MZRShopArticleSampleSet second{make(1, "a"), make(1, "b"), nullptr};
    const auto united = mzr_unionOfSamples(first, second);
    // Of the first set both stay, since kinds 1 and 2 differ although the address "a" is the same.
    // From the second set 1 with "a" is already held, 1 with "b" is new and the null entry is
    // skipped: 2 + 1 = 3.
    ASSERT_EQ(united.size(), 3u);
    EXPECT_EQ(united[0], first[0]) << "the sample held first stays";
    EXPECT_EQ(united[2]->sampleURL(), "b");
}
