// Settings and archives are read at every launch: how long a store archive and a settings
// file round trip take.
#include "MZRStoreInfo.h"

#include "foundation/KeyedArchive.h"
#include "foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Every serialization key after the first gets a text built from its own name, so the archived
// values all differ; mid(1) keeps the loop from writing text to the first key.
std::shared_ptr<MZRStoreInfo> sampleStore()
{
    auto store = std::make_shared<MZRStoreInfo>();
    store->setStoreId(4711);
    for (const QString& key : MZRStoreInfo::serializationKeys().mid(1))
        store->setValueForKey(key, key + QStringLiteral(" of the store"));
    return store;
}

void BM_StoreArchiveRoundTrip(benchmark::State& state)
{
    // Built once before the loop, so a timed pass holds only the archiving and the reading back.
    const auto store = sampleStore();
    for (auto _ : state) {
        const QByteArray data = platform::KeyedArchiver::archivedDataWithRootObject(*store);
        benchmark::DoNotOptimize(platform::KeyedUnarchiver::unarchiveObjectOfClass<MZRStoreInfo>(data));
    }
}
BENCHMARK(BM_StoreArchiveRoundTrip);

void BM_SettingsFileLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserDefaults.cbor"));
    {
        // The inner scope destroys the writing object after synchronize(), so the timed loop
        // starts from the file alone.
        platform::UserDefaults defaults(path);
        for (int i = 0; i < state.range(0); ++i)
            defaults.setObject(QStringLiteral("key%1").arg(i), QStringLiteral("value %1").arg(i));
        defaults.setObject(QStringLiteral("store"), platform::KeyedArchiver::archivedDataWithRootObject(*sampleStore()));
        defaults.synchronize();
    }
    for (auto _ : state) {
        // A new object for each pass makes construction from the file part of the time.
        platform::UserDefaults defaults(path);
        benchmark::DoNotOptimize(defaults.stringForKey(QStringLiteral("key0")));
    }
}
// The argument counts the text entries; the store archive comes on top, so the files hold 51 and
// 1001 keys.
BENCHMARK(BM_SettingsFileLoad)->Arg(50)->Arg(1000);

} // namespace
