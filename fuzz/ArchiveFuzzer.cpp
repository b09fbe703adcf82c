// The keyed-archive reader on the archives the app keeps: list entries (cart, wish list,
// histories), favourites, scan results, the chosen store and the user profile. Whatever
// it reads, writing that again and reading it back gives the same archive.
#include "FuzzSupport.h"

#include "MZRArticleListItem.h"
#include "MZRFavorite.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/KeyedArchive.h"

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

// The input itself is never compared, since arbitrary bytes need not be in the form the writer
// gives. The first write sets that form, and the write after a reread must match it. An empty list
// takes the same path, so it is written and compared too.
template <typename T>
void checkArrayRoundTrip(const QByteArray& data, const char* property)
{
    const auto objects = KeyedUnarchiver::unarchiveArrayOfClass<T>(data);
    const QByteArray written = KeyedArchiver::archivedDataWithRootObjects(objects);
    const QByteArray again = KeyedArchiver::archivedDataWithRootObjects(KeyedUnarchiver::unarchiveArrayOfClass<T>(written));
    fuzz::checkSameCbor(written, again, property);
}

template <typename T>
void checkObjectRoundTrip(const QByteArray& data, const char* property)
{
    const auto object = KeyedUnarchiver::unarchiveObjectOfClass<T>(data);
    // Arbitrary bytes need not hold a T, so null here ends the test quietly; going on would
    // dereference it.
    if (!object)
        return;
    const QByteArray written = KeyedArchiver::archivedDataWithRootObject(*object);
    const auto reread = KeyedUnarchiver::unarchiveObjectOfClass<T>(written);
    // Here null is a failure, because these bytes were just written from a T. The check aborts, so
    // the dereference below is reached only with an object.
    fuzz::check(reread != nullptr, property, QString::fromLatin1(written.toHex()));
    const QByteArray again = KeyedArchiver::archivedDataWithRootObject(*reread);
    fuzz::checkSameCbor(written, again, property);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    // The lists read entries of older versions under this name.
    KeyedUnarchiver::registerClassAlias(QStringLiteral("MZRShoppingCartItem"), MZRArticleListItem::ClassName);
    return 0;
}

// Nothing in the input says which class it holds, so the same bytes are tried as each of the five.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray archive = fuzz::bytes(data, size);

    // The results in these three loops are dropped: the calls only have to get through whatever
    // field values the input produced.
    for (const auto& item : KeyedUnarchiver::unarchiveArrayOfClass<MZRArticleListItem>(archive)) {
        (void)item->hash();
        (void)item->historyListSectionHeader();
    }
    for (const auto& favorite : KeyedUnarchiver::unarchiveArrayOfClass<MZRFavorite>(archive)) {
        (void)favorite->hash();
        (void)favorite->inspirationDictionaryRepresentation();
    }
    for (const auto& article : KeyedUnarchiver::unarchiveArrayOfClass<MZRShopArticle>(archive)) {
        (void)article->hash();
        (void)article->currentPrice();
        (void)article->originalPrice();
    }

    // Each call decodes the input afresh, so the objects used above have no part in the
    // comparison.
    checkArrayRoundTrip<MZRArticleListItem>(archive, "list entries read back as written");
    checkArrayRoundTrip<MZRFavorite>(archive, "favourites read back as written");
    checkArrayRoundTrip<MZRShopArticle>(archive, "scan results read back as written");
    checkObjectRoundTrip<MZRStoreInfo>(archive, "a store reads back as written");
    checkObjectRoundTrip<MZRUserProfile>(archive, "a profile reads back as written");
    return 0;
}
