// The synchronisation of cart and wish list with the account.
#include "MZRBackendService.h"

#include "MZRArticleList.h"
#include "MZRDateAddition.h"
#include "MZRErrorTypes.h"
#include "MZRJSONMapping.h"
#include "MZRListToasts.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUtils.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "net/URLError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringTokenizer>

#include <algorithm>

namespace {

using Articles = std::vector<std::shared_ptr<MZRShopArticle>>;
using Completion = MZRBackendService::SuccessCompletion;

void call(const Completion& completion, bool success, const platform::Error& error)
{
    if (completion)
        completion(success, error);
}

// Uploads finished per list. A download that started before the latest upload ended
// may carry the older content; the sync that follows the upload brings the newer.
quint64& uploadsOf(MZRArticleList& list)
{
    static quint64 cart = 0;
    static quint64 wishlist = 0;
    return &list == &MZRArticleList::defaultShoppingCart() ? cart : wishlist;
}

// Merges under way whose upload of the list is still to come. A download answered
// meanwhile would replace what that upload is about to read and carry; the merge's own
// download brings the account's list afterwards.
int& uploadsAwaitedBy(MZRArticleList& list)
{
    static int cart = 0;
    static int wishlist = 0;
    return &list == &MZRArticleList::defaultShoppingCart() ? cart : wishlist;
}

// A login's upload of the list that has not yet gone through, kept across starts: until
// it does, a download would replace the articles collected before the login, which never
// reached the account. The list's next download uploads first.
QString uploadDueKey(MZRArticleList& list)
{
    return &list == &MZRArticleList::defaultShoppingCart() ? QStringLiteral("MZRShoppingCartUploadDue")
                                                          : QStringLiteral("MZRWishlistUploadDue");
}

bool uploadDue(MZRArticleList& list) { return platform::UserDefaults::standardUserDefaults().boolForKey(uploadDueKey(list)); }

// An upload the backend answered and refused (a 2xx other than 200, or a 4xx other than an
// expired login or a request to wait) gets the same answer when sent again: its mark
// would hold back every later download of the list.
bool refusedForGood(const platform::Error& error)
{
    if (!error)
        return true;
    const int status = error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt();
    return status >= 400 && status < 500 && status != 401 && status != 408 && status != 429;
}

void setUploadDue(MZRArticleList& list, bool due)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (due == defaults.boolForKey(uploadDueKey(list)))
        return;
    if (due)
        defaults.setBool(uploadDueKey(list), true);
    else
        defaults.removeObjectForKey(uploadDueKey(list));
    defaults.save();
}

Articles articlesOfItems(const MZRArticleListItems& items)
{
    Articles articles;
    for (const auto& item : items) {
        if (item->article())
            articles.push_back(item->article());
    }
    return articles;
}

// The login and the local lists a list's request was started for.
struct ListSession {
    quint64 login = 0;
    quint64 lists = 0;
    // Who was logged in; empty when nobody was.
    QString account;
};

ListSession currentListSession()
{
    return {MZRUserAuthenticationManager::loginSession(), MZRBackendService::localListsGeneration(),
            MZRUserAuthenticationManager::sharedUserAuthenticationManager().loggedInAccount()};
}

bool listsLeftBy(const ListSession& session, bool sameAccountKeepsThem)
{
    // The stored profile is read only when the login changed and the account may decide.
    const bool sameLogin = session.login == MZRUserAuthenticationManager::loginSession()
                        || (sameAccountKeepsThem && !session.account.isEmpty()
                            && MZRWebServiceAuthentication::isSameAccount(
                                session.account, MZRUserAuthenticationManager::sharedUserAuthenticationManager().loggedInAccount()));
    if (sameLogin && session.lists == MZRBackendService::localListsGeneration())
        return false;
    MZR_LOG(QStringLiteral("a list answer of an ended login or tenant is not applied"));
    return true;
}

// Whether the user who started a list's request has logged out since (or another has
// logged in, or the same one again), or the lists were cleared for another tenant: its
// answer must not reach the local lists, which belong to the device or the other tenant now.
bool loginEndedSince(const ListSession& session) { return listsLeftBy(session, false); }

// The same for a change of one article, save that a new login of the same account keeps
// the lists it changes: the login form shown when a token cannot be renewed sends the change
// again once the user has logged in, after that login's sync, and the change is theirs.
bool changedListsLeftSince(const ListSession& session) { return listsLeftBy(session, true); }

// Downloads a list and replaces the local one; amounts are paired with their articles by id.
void fetchList(MZRArticleList& list, void (*request)(MZRWebService::ObjectCompletion), const char* what, Completion completion)
{
    const quint64 uploadsAtStart = uploadsOf(list);
    const ListSession session = currentListSession();
    request([&list, what, completion, uploadsAtStart, session](const QJsonValue& object, const platform::Error& error) {
        if (!object.isObject()) {
            MZR_LOG_ERROR(QStringLiteral("could not get articles from remote %1: %2").arg(QLatin1String(what), error.localizedDescription()));
            call(completion, !error, error);
            return;
        }
        QStringList ids;
        MZRArticleAmounts amounts;
        for (const QJsonValue& position : object[QLatin1String("positionen")].toArray()) {
            const QJsonValue id = position[QLatin1String("artikelNr")];
            if (id.isUndefined() || id.isNull())
                continue;
            ids << mzr_descriptionOfJSONValue(id);
            const QVariant amount = mzr_number::fromJSON(position[QLatin1String("menge")]);
            if (amount.isValid())
                amounts.insert(ids.last().toLongLong(), quint64(std::max<qint64>(1, mzr_number::integerValue(amount))));
        }
        const auto isStale = [&list, uploadsAtStart, session] {
            if (loginEndedSince(session))
                return true;
            // The device's list holds what the account lacks until its upload goes through.
            if (uploadDue(list)) {
                MZR_LOG(QStringLiteral("a download answered while the list's upload is due is not applied"));
                return true;
            }
            if (uploadsAwaitedBy(list) > 0) {
                MZR_LOG(QStringLiteral("a download answered before a merge's upload is not applied"));
                return true;
            }
            if (uploadsOf(list) == uploadsAtStart)
                return false;
            MZR_LOG(QStringLiteral("a download older than the last upload is not applied"));
            return true;
        };
        if (ids.isEmpty()) {
            if (!isStale())
                list.removeAllArticles();
            call(completion, true, {});
            return;
        }
        MZRModelEnvironment::listMetaDataOfArticlesWithIds(
            ids, [&list, ids, amounts, completion, isStale](const Articles& articles, const platform::Error& error) {
                if (articles.empty())
                    MZR_LOG_ERROR(QStringLiteral("could not get list metadata for articles %1: %2")
                                      .arg(ids.join(u','), error.localizedDescription()));
                else if (!isStale())
                    list.setArticlesWithAmount(articles, amounts);
                call(completion, !error, error);
            });
    });
}

void showMoveToasts(const char* addedKey, const char* removedKey, bool removedFromOther)
{
    MZRListToasts::shared().showToastWithTextKey(QLatin1String(addedKey), 2.0);
    if (removedFromOther) {
        const QString removed = QLatin1String(removedKey);
        MZRUtils::performBlockAfterDelay([removed] { MZRListToasts::shared().showToastWithTextKey(removed, MZRListToasts::defaultDuration); },
                                         MZRListToasts::defaultDuration);
    }
}

// A guest's own cart changes made while a page's cart is looked up: the page's cart was
// read before them, so they are made again over it (they were reported as done).
struct GuestCartChange {
    std::shared_ptr<MZRShopArticle> article;
    bool added = false;
};
std::vector<GuestCartChange> gGuestCartChanges;
int gCartImportsOut = 0;

void noteGuestCartChange(const std::shared_ptr<MZRShopArticle>& article, bool added)
{
    if (gCartImportsOut > 0)
        gGuestCartChanges.push_back({article, added});
}

void moveToLocalList(const std::shared_ptr<MZRShopArticle>& article, MZRArticleList& target, MZRArticleList& other,
                     const char* addedKey, const char* removedKey)
{
    target.addArticle(article);
    const bool onOther = other.containsArticle(article);
    if (onOther)
        other.removeArticle(article);
    if (&target == &MZRArticleList::defaultShoppingCart())
        noteGuestCartChange(article, true);
    else if (onOther)
        noteGuestCartChange(article, false);
    showMoveToasts(addedKey, removedKey, onOther);
}

// Adding online: the list's own upload, then the local copy, then taking the article off
// the other list (online, with its toast).
void addOnline(const std::shared_ptr<MZRShopArticle>& article, MZRArticleList& target, MZRArticleList& other,
               bool toCart, Completion completion)
{
    const ListSession session = currentListSession();
    auto done = [article, &target, &other, toCart, session, completion](bool success, const platform::Error& error) {
        if (!success) {
            MZR_LOG_ERROR(QStringLiteral("%1: %2")
                              .arg(toCart ? QStringLiteral("Error adding article to online shopping cart")
                                          : QStringLiteral("error while adding article to remote wishlist"),
                                   error.localizedDescription()));
            MZRListToasts::shared().showOfflineToast();
            call(completion, false, error);
            return;
        }
        if (changedListsLeftSince(session)) {
            call(completion, true, error);
            return;
        }
        ++uploadsOf(target);
        target.addArticle(article);
        // Read now, not when asked: an addition to the other list answered meanwhile (both
        // buttons tapped at once) is taken off again, so the article is never on both.
        if (!other.containsArticle(article)) {
            call(completion, true, error);
            return;
        }
        if (toCart)
            MZRBackendService::removeArticleFromWishlist(article, completion);
        else
            MZRBackendService::removeArticleFromShoppingCart(article, completion);
    };
    if (toCart)
        MZRWebService::addArticlesToShoppingCart({article}, [done](bool success, const QJsonValue&, const platform::Error& error) { done(success, error); });
    else
        MZRWebService::addArticlesToWishlist({article}, done);
}

void removeFromList(const std::shared_ptr<MZRShopArticle>& article, MZRArticleList& list, bool fromCart, Completion completion)
{
    const char* toast = fromCart ? "article_button_remove_from_shoppingcart_success" : "article_button_remove_from_wishlist_success";
    if (!MZRBackendService::isUserAuthenticated()) {
        list.removeArticle(article);
        if (fromCart)
            noteGuestCartChange(article, false);
        MZRListToasts::shared().showToastWithTextKey(QLatin1String(toast), MZRListToasts::defaultDuration);
        call(completion, true, {});
        return;
    }
    const ListSession session = currentListSession();
    auto done = [article, &list, toast, fromCart, session, completion](bool success, const platform::Error& error) {
        if (success && changedListsLeftSince(session)) {
            call(completion, true, error);
            return;
        }
        if (success) {
            ++uploadsOf(list);
            list.removeArticle(article);
            MZRListToasts::shared().showToastWithTextKey(QLatin1String(toast), MZRListToasts::defaultDuration);
        } else {
            MZR_LOG_ERROR(fromCart ? QStringLiteral("Error removing article from online shopping cart")
                                   : QStringLiteral("Could not remove articles from online wishlist %1").arg(error.localizedDescription()));
            MZRListToasts::shared().showOfflineToast();
        }
        call(completion, success, error);
    };
    if (fromCart)
        MZRWebService::deleteArticlesFromShoppingCart({article}, done);
    else
        MZRWebService::deleteArticlesFromWishlist({article}, done);
}

bool isStale(MZRArticleList& list, double interval)
{
    const QDateTime date = list.lastUpdateDate();
    return !date.isValid() || mzr_isTimeIntervalPassed(date, interval);
}

} // namespace

void MZRBackendService::syncShoppingCartAndWishListWithMethod(int method, SuccessCompletion completion)
{
    if (MZRTestDebugSettings::sharedInstance().useShortLivedTokens() || !isUserAuthenticated()) {
        call(completion, true, {});
        return;
    }
    const bool upload = method == 0;
    auto cartStep = upload ? &syncShoppingCartWithCompletion : &fetchShoppingCartWithCompletion;
    auto wishlistStep = upload ? &syncWishlistWithCompletion : &fetchWishlistWithCompletion;
    const ListSession session = currentListSession();
    // The wish list is read for its upload only once the cart's step has ended; it is due
    // from now on, so that an app ended meanwhile still sends it before its next download.
    if (upload) {
        MZRArticleList& wishlist = MZRArticleList::defaultWishlist();
        ++uploadsAwaitedBy(wishlist);
        if (!wishlist.listItems().empty())
            setUploadDue(wishlist, true);
    }
    // The cart's error is not handed on, only its success.
    cartStep([upload, wishlistStep, session, completion](bool cartSucceeded, const platform::Error&) {
        if (upload)
            --uploadsAwaitedBy(MZRArticleList::defaultWishlist());
        if (loginEndedSince(session)) {
            call(completion, cartSucceeded, {});
            return;
        }
        wishlistStep([cartSucceeded, completion](bool wishlistSucceeded, const platform::Error& error) {
            call(completion, cartSucceeded && wishlistSucceeded, error);
        });
    });
}

void MZRBackendService::syncShoppingCartWithCompletion(SuccessCompletion completion)
{
    MZRArticleList& cart = MZRArticleList::defaultShoppingCart();
    const Articles articles = articlesOfItems(cart.listItems());
    if (articles.empty()) {
        setUploadDue(cart, false);
        fetchShoppingCartWithCompletion(std::move(completion));
        return;
    }
    setUploadDue(cart, true);
    const ListSession session = currentListSession();
    MZRWebService::addArticlesToShoppingCart(articles, [&cart, session, completion](bool success, const QJsonValue&, const platform::Error& error) {
        if (!success) {
            MZR_LOG_ERROR(QStringLiteral("could not add articles to remote shopping cart: %1").arg(error.localizedDescription()));
            if (refusedForGood(error) && !loginEndedSince(session))
                setUploadDue(cart, false);
            call(completion, !error, error);
            return;
        }
        if (loginEndedSince(session)) {
            call(completion, true, {});
            return;
        }
        setUploadDue(cart, false);
        ++uploadsOf(cart);
        fetchShoppingCartWithCompletion(completion);
    });
}

void MZRBackendService::fetchShoppingCartWithCompletion(SuccessCompletion completion)
{
    if (uploadDue(MZRArticleList::defaultShoppingCart())) {
        syncShoppingCartWithCompletion(std::move(completion));
        return;
    }
    fetchList(MZRArticleList::defaultShoppingCart(), &MZRWebService::shoppingCartWithCompletion, "shopping cart", std::move(completion));
}

void MZRBackendService::syncWishlistWithCompletion(SuccessCompletion completion)
{
    MZRArticleList& wishlist = MZRArticleList::defaultWishlist();
    MZRArticleList& cart = MZRArticleList::defaultShoppingCart();
    MZRArticleListItems items;
    for (const auto& item : wishlist.listItems()) {
        if (!item->article() || !cart.containsArticle(item->article()))
            items.push_back(item);
    }
    const Articles articles = articlesOfItems(items);
    if (articles.empty()) {
        setUploadDue(wishlist, false);
        fetchWishlistWithCompletion(std::move(completion));
        return;
    }
    setUploadDue(wishlist, true);
    const ListSession session = currentListSession();
    MZRWebService::addArticlesToWishlist(articles, [&wishlist, session, completion](bool success, const platform::Error& error) {
        if (!success) {
            MZR_LOG_ERROR(QStringLiteral("could not add articles to remote wishlist: %1").arg(error.localizedDescription()));
            if (refusedForGood(error) && !loginEndedSince(session))
                setUploadDue(wishlist, false);
            call(completion, !error, error);
            return;
        }
        if (loginEndedSince(session)) {
            call(completion, true, {});
            return;
        }
        setUploadDue(wishlist, false);
        ++uploadsOf(wishlist);
        fetchWishlistWithCompletion(completion);
    });
}

void MZRBackendService::fetchWishlistWithCompletion(SuccessCompletion completion)
{
    if (uploadDue(MZRArticleList::defaultWishlist())) {
        syncWishlistWithCompletion(std::move(completion));
        return;
    }
    fetchList(MZRArticleList::defaultWishlist(), &MZRWebService::wishlistWithCompletion, "wishlist", std::move(completion));
}

void MZRBackendService::addArticleToShoppingCart(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion)
{
    if (!isUserAuthenticated()) {
        moveArticleToLocalShoppingCart(article);
        call(completion, true, {});
        return;
    }
    addOnline(article, MZRArticleList::defaultShoppingCart(), MZRArticleList::defaultWishlist(), true, std::move(completion));
}

void MZRBackendService::addArticleToWishlist(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion)
{
    if (!isUserAuthenticated()) {
        moveArticleToLocalWishlist(article);
        call(completion, true, {});
        return;
    }
    addOnline(article, MZRArticleList::defaultWishlist(), MZRArticleList::defaultShoppingCart(), false, std::move(completion));
}

void MZRBackendService::removeArticleFromShoppingCart(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion)
{
    removeFromList(article, MZRArticleList::defaultShoppingCart(), true, std::move(completion));
}

void MZRBackendService::removeArticleFromWishlist(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion)
{
    removeFromList(article, MZRArticleList::defaultWishlist(), false, std::move(completion));
}

void MZRBackendService::moveArticleToLocalShoppingCart(const std::shared_ptr<MZRShopArticle>& article)
{
    moveToLocalList(article, MZRArticleList::defaultShoppingCart(), MZRArticleList::defaultWishlist(),
                    "article_button_add_to_shoppingcart_success", "article_button_remove_from_wishlist_success");
}

void MZRBackendService::moveArticleToLocalWishlist(const std::shared_ptr<MZRShopArticle>& article)
{
    moveToLocalList(article, MZRArticleList::defaultWishlist(), MZRArticleList::defaultShoppingCart(),
                    "article_button_add_to_wishlist_success", "article_button_remove_from_shoppingcart_success");
}

void MZRBackendService::isArticleOnShoppingCart(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion)
{
    call(completion, MZRArticleList::defaultShoppingCart().containsArticle(article), {});
}

void MZRBackendService::isArticleOnWishlist(const std::shared_ptr<MZRShopArticle>& article, SuccessCompletion completion)
{
    call(completion, MZRArticleList::defaultWishlist().containsArticle(article), {});
}

void MZRBackendService::shoppingCartWithCompletion(ArticleListCompletion completion)
{
    const auto handOver = [completion](bool, const platform::Error&) {
        if (completion)
            completion(MZRArticleList::defaultShoppingCart().articles(), {});
    };
    if (isUserAuthenticated() && isStale(MZRArticleList::defaultShoppingCart(), 60.0))
        syncShoppingCartAndWishListWithMethod(1, handOver);
    else
        handOver(true, {});
}

void MZRBackendService::wishlistWithCompletion(ArticleListCompletion completion)
{
    const auto handOver = [completion](bool, const platform::Error&) {
        if (completion)
            completion(MZRArticleList::defaultWishlist().articles(), {});
    };
    if (isUserAuthenticated())
        syncShoppingCartAndWishListWithMethod(1, handOver);
    else
        handOver(true, {});
}

void MZRBackendService::wishlistForUpdateInterval(double interval, ArticleListCompletion completion)
{
    if (isStale(MZRArticleList::defaultWishlist(), interval))
        wishlistWithCompletion(std::move(completion));
    else if (completion)
        completion(MZRArticleList::defaultWishlist().articles(), {});
}

void MZRBackendService::setUpAnounymousShoppingCartWithArticles(
    const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
    std::function<void(const QJsonValue&, const platform::Error&)> completion)
{
    MZRWebService::addArticlesToAnonymousShoppingCart(articles, [completion](const QJsonValue& object, const platform::Error& error) {
        if (!object.isObject())
            MZR_LOG_ERROR(QStringLiteral("Error adding article to unauthenticated online shopping cart: %1").arg(error.localizedDescription()));
        if (completion)
            completion(object, error);
    });
}

namespace {

// The items of a list parameter, up to one more than a list may hold: a page may send
// any number, and each would be looked up and stored.
QStringList callbackListItems(const QString& text)
{
    QStringList items;
    for (const QStringView item : QStringTokenizer(text, MZRNUTSItemSeparator, Qt::SkipEmptyParts)) {
        items << item.toString();
        if (items.size() > MZRNUTSMaximumListArticles)
            break;
    }
    return items;
}

// An amount as the page wrote it, kept within 1 and the most per article.
quint64 callbackAmount(const QString& text)
{
    bool isNumber = false;
    const qint64 amount = text.toLongLong(&isNumber);
    if (!isNumber) {
        // Digits too many for a number are a very large amount.
        const bool digits = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
        return digits ? MZRNUTSMaximumArticleAmount : 1;
    }
    return quint64(std::clamp<qint64>(amount, 1, qint64(MZRNUTSMaximumArticleAmount)));
}

} // namespace

void MZRBackendService::updateShoppingCartWithContentsFromVUVICallback(const QVariantMap& parameters, SuccessCompletion completion)
{
    // Either list too long: nothing changes.
    for (const QString& key : {MZRNUTSShoppingCartKey, MZRNUTSWishlistCartKey}) {
        const QVariant value = parameters.value(key);
        if (value.metaType().id() == QMetaType::QString
            && callbackListItems(value.toString()).size() > MZRNUTSMaximumListArticles) {
            MZR_LOG_ERROR(QStringLiteral("A page's %1 holds more than %2 articles: nothing was changed")
                              .arg(key)
                              .arg(MZRNUTSMaximumListArticles));
            call(completion, false,
                 platform::Error(kMZRBackendServiceErrorDomain, 1,
                                 {{platform::Error::LocalizedDescriptionKey, QStringLiteral("too many articles")}}));
            return;
        }
    }
    // Called once, when both lookups have ended, with the first error met.
    struct Import {
        int pending = 1;
        platform::Error error;
        Completion completion;
        void finishOne()
        {
            if (--pending == 0)
                call(completion, !error, error);
        }
    };
    auto import = std::make_shared<Import>();
    import->completion = std::move(completion);
    // Lists cleared during a lookup (another tenant, a logout) are someone else's by its
    // answer; after a login meanwhile they are the account's, and its merge has read them.
    const ListSession session = currentListSession();
    const auto listsKept = [session] { return !loginEndedSince(session); };

    // A key without a value (the null marker) carries no list and is ignored.
    const QVariant cartValue = parameters.value(MZRNUTSShoppingCartKey);
    if (cartValue.metaType().id() == QMetaType::QString) {
        // The page's later cart stands, whichever lookup answers last.
        static quint64 cartImports = 0;
        const quint64 thisImport = ++cartImports;
        const auto latest = [thisImport] { return thisImport == cartImports; };
        QStringList ids;
        MZRArticleAmounts amounts;
        for (const QString& item : callbackListItems(cartValue.toString())) {
            const QStringList idAndAmount = item.split(MZRNUTSAmountSeparator);
            const QString id = idAndAmount.first();
            ids << id;
            // An item without its amount is one copy; its id is no amount.
            amounts.insert(id.toLongLong(), idAndAmount.size() > 1 ? callbackAmount(idAndAmount.last()) : 1);
        }
        if (ids.isEmpty()) {
            MZRArticleList::defaultShoppingCart().removeAllArticles();
        } else {
            ++import->pending;
            ++gCartImportsOut;
            const size_t changesBefore = gGuestCartChanges.size();
            MZRModelEnvironment::listMetaDataOfArticlesWithIds(ids, [ids, amounts, import, listsKept, latest, changesBefore](const Articles& articles, const platform::Error& error) {
                if (articles.empty()) {
                    MZR_LOG_ERROR(QStringLiteral("Could not fetch list meta data for articles %1: %2").arg(ids.join(u','), error.localizedDescription()));
                } else if (listsKept() && latest()) {
                    MZRArticleList& cart = MZRArticleList::defaultShoppingCart();
                    cart.setArticlesWithAmount(articles, amounts);
                    for (size_t i = changesBefore; i < gGuestCartChanges.size(); ++i) {
                        const GuestCartChange& change = gGuestCartChanges[i];
                        if (change.added)
                            cart.addArticles({change.article});
                        else
                            cart.removeArticle(change.article);
                    }
                }
                if (--gCartImportsOut == 0)
                    gGuestCartChanges.clear();
                if (error && !import->error)
                    import->error = error;
                import->finishOne();
            });
        }
    }
    const QVariant wishlistValue = parameters.value(MZRNUTSWishlistCartKey);
    if (wishlistValue.metaType().id() == QMetaType::QString) {
        const QStringList ids = callbackListItems(wishlistValue.toString());
        if (!ids.isEmpty()) {
            ++import->pending;
            MZRModelEnvironment::listMetaDataOfArticlesWithIds(ids, [ids, import, listsKept](const Articles& articles, const platform::Error& error) {
                if (articles.empty())
                    MZR_LOG_ERROR(QStringLiteral("Could not fetch list meta data for articles %1: %2").arg(ids.join(u','), error.localizedDescription()));
                else if (listsKept())
                    MZRArticleList::defaultWishlist().addArticles(articles);
                if (error && !import->error)
                    import->error = error;
                import->finishOne();
            });
        }
    }
    import->finishOne();
}
