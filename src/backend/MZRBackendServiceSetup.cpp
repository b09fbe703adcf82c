// The start-up chain, the tenant switch and the reset.
#include "MZRBackendService.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBootstrap.h"
#include "MZRFailureReason.h"
#include "MZRJSONMapping.h"
#include "MZRMandant.h"
#include "MZRShopCategory.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUtils.h"
#include "MZRWebService.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/ApplicationLifecycle.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using platform::Error;

namespace {

bool gSetupRunning = false;
std::optional<QVariantMap> gLastSetupEnd;
// The tree built from the last answer, and the tenant it was built for.
std::weak_ptr<MZRShopCategory> gTreeRoot;
QString gTreeTenant;
QDateTime gLastSetupEndDate;

void postSetupEnd(const QVariantMap& userInfo)
{
    gLastSetupEnd = userInfo;
    gLastSetupEndDate = platform::Clock::current().now();
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr, userInfo);
}

std::function<void()>& pendingAppURLHandler()
{
    static std::function<void()> handler;
    return handler;
}

void postFinished(const QString& name, const QVariantMap& userInfo)
{
    platform::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

void complete(const MZRBackendService::SuccessCompletion& completion, bool success, const Error& error)
{
    if (completion)
        completion(success, error);
}

// Builds the tree from an answer, or turns its failure into the facade's error, and
// announces either.
bool takeTree(const QJsonValue& tree, const Error& error, Error* failure)
{
    if (tree.isObject()) {
        MZRShopCategory::createShopCategoriesWithDictionary(tree);
        gTreeRoot = MZRShopCategory::rootCategory();
        gTreeTenant = MZRMandant::applicationMandantIdString();
        postFinished(MZRCategoryTreeLoadingFinishedNotification,
                     {{MZRNotificationResultsKey, QVariant::fromValue(tree.toObject())}});
        return true;
    }
    *failure = MZRBackendService::backendErrorWithUnderLyingError(error, 1);
    postFinished(MZRCategoryTreeLoadingFinishedNotification, {{MZRNotificationErrorKey, QVariant::fromValue(*failure)}});
    return false;
}

} // namespace

Error MZRBackendService::backendErrorWithUnderLyingError(const Error& underlyingError, int code)
{
    if (!underlyingError)
        return Error(kMZRBackendServiceErrorDomain, code);
    return Error(kMZRBackendServiceErrorDomain, code, {{Error::UnderlyingErrorKey, QVariant::fromValue(underlyingError)}});
}

bool MZRBackendService::isInternetAvailable() { return MZRWebService::isInternetAvailable(); }

void MZRBackendService::setPendingAppURLHandler(std::function<void()> handler) { pendingAppURLHandler() = std::move(handler); }

bool MZRBackendService::isSetupRunning() { return gSetupRunning; }

std::optional<QVariantMap> MZRBackendService::lastSetupEnd() { return gLastSetupEnd; }

QDateTime MZRBackendService::lastSetupEndDate() { return gLastSetupEnd ? gLastSetupEndDate : QDateTime(); }

void MZRBackendService::whenTheBootstrapComes(const void* owner, std::function<void()> loaded)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(owner, MZRBackendLoadingFinishedNotification);
    center.addObserver(owner, MZRBackendLoadingFinishedNotification, [owner, loaded](const platform::Notification&) {
        if (!MZRBootstrap::applicationBootstrap())
            return;
        platform::NotificationCenter::defaultCenter().removeObserver(owner, MZRBackendLoadingFinishedNotification);
        if (loaded)
            loaded();
    });
    if (platform::ui::ApplicationLifecycle::shared().isActive())
        setupBackend();
}

void MZRBackendService::setupBackend()
{
    if (gSetupRunning)
        return;
    gSetupRunning = true;
    MZRUserAuthenticationManager::sharedUserAuthenticationManager();
    MZRBootstrap::loadApplicationBootstrapCompletion([](int state, const Error& error) {
        if (error) {
            MZR_LOG_ERROR(QStringLiteral("Loading the bootstrap document failed: %1").arg(mzr_failureReason(error)));
            gSetupRunning = false;
            // A day's refetch that failed leaves the document held before: an app URL that
            // waited for this set-up opens with it, not at some later set-up's end.
            if (MZRBootstrap::applicationBootstrap())
                if (const auto& handler = pendingAppURLHandler())
                    handler();
            postSetupEnd({{MZRNotificationResultsKey, false},
                          {MZRNotificationErrorKey, QVariant::fromValue(backendErrorWithUnderLyingError(error, 2))}});
            return;
        }
        if (state == 0) {
            gSetupRunning = false;
            return;
        }
        setupAppFoundationCompletion([](bool success, const Error& foundationError) {
            gSetupRunning = false;
            if (const auto& handler = pendingAppURLHandler())
                handler();
            QVariantMap userInfo{{MZRNotificationResultsKey, success}};
            if (foundationError)
                userInfo.insert(MZRNotificationErrorKey, QVariant::fromValue(foundationError));
            postSetupEnd(userInfo);
        });
    });
}

void MZRBackendService::setupAppFoundationCompletion(SuccessCompletion completion)
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(kMZRApplicationMandantKey);
    MZRMandant::loadMandantFromDefaults();
    // A tenant the new document no longer offers gives way to the default, as a switch
    // would: the lists of the shop left are cleared (a guest's login under way would merge
    // them into the new shop's account), and the tree left goes, so that it cannot send
    // its categories to the new shop, not even when the new tree fails.
    const auto current = MZRMandant::applicationMandant();
    if (current && mzr_number::isNumber(stored) && mzr_number::isNumber(current->mandantId())
        && stored.toDouble() != current->mandantId().toDouble()
        && !platform::UserDefaults::standardUserDefaults().startedWithoutStoredValues()) {
        MZR_LOG(QStringLiteral("the stored shop is no longer offered: the default shop replaces it"));
        if (!isUserAuthenticated())
            MZRUserAuthenticationManager::endLoginsUnderWay();
        clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites);
    }
    const auto root = MZRShopCategory::rootCategory();
    if (root && root == gTreeRoot.lock() && gTreeTenant != MZRMandant::applicationMandantIdString())
        MZRShopCategory::deleteTree();
    const auto continueWithTree = [completion] {
        initCategoryTreeAndInspirationIfNeededWithCompletion([completion](bool success, const Error& error) {
            if (!success) {
                complete(completion, false, error);
                return;
            }
            updateMainStoreMetadata();
            syncShoppingCartAndWishListWithMethod(1, [completion](bool synced, const Error& syncError) {
                // Without an error of its own, the list that failed has logged why.
                const QString reason = syncError ? mzr_failureReason(syncError) : QStringLiteral("a list failed, as logged");
                if (!synced)
                    MZR_LOG_ERROR(QStringLiteral("Downloading the cart and wish list failed: %1").arg(reason));
                complete(completion, synced, syncError);
            });
        });
    };
    // Set once the profile is read: what follows the credential read.
    auto afterCredential = std::make_shared<std::function<void()>>();
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().initializeOAuth2AccountStore([afterCredential] {
        if (*afterCredential)
            (*afterCredential)();
    });
    // Reading brings a profile of older versions into the archived form. None read is no
    // logout: a start that could not read the settings must leave the login to the next.
    MZRArchivedUserSettings settings;
    const auto profile = settings.userProfile();
    if (profile) {
        settings.setUserProfile(profile);
        *afterCredential = continueWithTree;
        return;
    }
    // Without a stored profile nobody is logged in, whatever the keychain holds, so the
    // tree (asked without a token in any case) need not wait for the keychain: its request
    // goes out now and its answer is taken once the credential is known.
    continueWithTree();
}

void MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion(SuccessCompletion completion)
{
    if (MZRShopCategory::rootCategory()) {
        initInspirationWithCompletion(std::move(completion));
        return;
    }
    // The inspiration's request goes out once the tree's answer holds a tree, so that its
    // answer comes, and is read, while the tree is built; it is taken after the tree as
    // before. A tree that fails never sends it.
    auto ahead = std::make_shared<std::shared_ptr<InspirationRequest>>();
    loadCategoryTree(
        [completion, ahead](bool success, const Error& error) {
            if (!success) {
                complete(completion, false, error);
                return;
            }
            initInspirationWithCompletion(completion, std::move(*ahead));
        },
        [ahead] { *ahead = requestInspirationAhead(); });
}

void MZRBackendService::initCategoryTreeWithCompletion(SuccessCompletion completion)
{
    loadCategoryTree(std::move(completion), {});
}

void MZRBackendService::loadCategoryTree(SuccessCompletion completion, std::function<void()> whenATreeCame)
{
    // A caller that comes while the tree loads joins that load: one request, one
    // notification, every caller gets its outcome.
    struct Load {
        std::vector<SuccessCompletion> completions;
        // Told when the answer holds a tree, before it is built; those who join later are not.
        std::vector<std::function<void()>> whenATreeCame;
    };
    static std::optional<Load> load;
    const bool joining = load.has_value();
    if (!joining)
        load.emplace();
    load->completions.push_back(std::move(completion));
    if (whenATreeCame)
        load->whenATreeCame.push_back(std::move(whenATreeCame));
    if (joining)
        return;
    MZRWebService::categoryTreeWithStartId({}, 3, [askedFor = MZRMandant::applicationMandantIdString()](const QJsonValue& tree, const Error& error) {
        for (const auto& told : std::exchange(load->whenATreeCame, {}))
            if (tree.isObject())
                told();
        // Those told of the tree find the login state as the credential read left it.
        MZRUserAuthenticationManager::whenCredentialKnown([tree, error, askedFor] {
            const std::vector<SuccessCompletion> completions = std::move(load->completions);
            load.reset();
            // The shop was switched meanwhile: the switch has built its own tree.
            if (askedFor != MZRMandant::applicationMandantIdString()) {
                MZR_LOG(QStringLiteral("a category tree of another tenant is not taken"));
                for (const SuccessCompletion& each : completions)
                    complete(each, true, {});
                return;
            }
            Error failure;
            const bool built = takeTree(tree, error, &failure);
            if (!built)
                MZR_LOG_ERROR(QStringLiteral("Loading the category tree failed: %1").arg(mzr_failureReason(error, tree)));
            for (const SuccessCompletion& each : completions)
                complete(each, built, failure);
        });
    });
}

namespace {

// Switches may overlap (the sheet closed and opened again while one loads): only the last
// one started acts on its answers, and a rollback goes back to the tenant whose tree is
// built, the one before the first switch still loading.
struct TenantSwitches {
    quint64 started = 0;
    quint64 lastEnded = 0;
    std::shared_ptr<MZRMandant> settled;
};
TenantSwitches switches;

} // namespace

std::shared_ptr<MZRMandant> MZRBackendService::listsMandant()
{
    return switches.lastEnded != switches.started && switches.settled ? switches.settled : MZRMandant::applicationMandant();
}

void MZRBackendService::setMandant(const std::shared_ptr<MZRMandant>& mandant, SuccessCompletion completion)
{
    const auto previous = MZRMandant::applicationMandant();
    if (!mandant || mandant == previous) {
        complete(completion, false, {});
        return;
    }
    if (switches.lastEnded == switches.started)
        switches.settled = previous;
    const quint64 thisSwitch = ++switches.started;
    // By a newer switch, or by a set-up that chose the stored tenant again meanwhile.
    const QString tenant = mandant->mandantIdString();
    const auto overtaken = [thisSwitch, tenant] {
        const auto current = MZRMandant::applicationMandant();
        return thisSwitch != switches.started || !current || current->mandantIdString() != tenant;
    };
    // Overtaken by a set-up, it is still the last one started: it has ended all the same.
    const auto endOvertaken = [thisSwitch] {
        if (thisSwitch == switches.started)
            switches.lastEnded = thisSwitch;
    };
    const auto rollBack = [thisSwitch] {
        switches.lastEnded = thisSwitch;
        MZRMandant::setApplicationMandant(switches.settled);
    };
    MZRMandant::setApplicationMandant(mandant);
    // A guest's login begun in the shop left would merge that shop's guest lists into the
    // new shop's account (whose list addresses its answer would find): it ends. A logged-in
    // user's session stays, or the refresh of its token under way would be revoked.
    if (!isUserAuthenticated())
        MZRUserAuthenticationManager::endLoginsUnderWay();
    // Stored, the tenant stays the one whose lists the device holds until this switch has
    // cleared them: a switch cut short by a quit starts again in that shop, with its lists.
    MZRMandant::storeForTheNextStart(switches.settled);
    // The shop pages' login, and the pages kept for it, belong to the tenant it was made
    // in; it ends before any page of the new tenant loads, also when the switch is rolled
    // back.
    MZRUtils::endWebSession();
    // The new tree is built, and the user's local data cleared, only once the
    // inspiration has loaded too: a switch that is rolled back leaves the previous
    // tenant's tree and the user's lists in place.
    MZRWebService::categoryTreeWithStartId({}, 3, [thisSwitch, overtaken, endOvertaken, rollBack, completion](const QJsonValue& tree, const Error& error) {
        if (overtaken()) {
            endOvertaken();
            complete(completion, false, {});
            return;
        }
        if (!tree.isObject()) {
            MZR_LOG_ERROR(QStringLiteral("Loading the category tree of the new tenant failed: %1").arg(mzr_failureReason(error, tree)));
            Error failure;
            takeTree(tree, error, &failure);
            rollBack();
            complete(completion, false, failure);
            return;
        }
        initInspirationWithCompletion([thisSwitch, overtaken, endOvertaken, rollBack, completion, tree](bool success, const Error& inspirationError) {
            if (overtaken()) {
                endOvertaken();
                complete(completion, false, {});
                return;
            }
            if (!success) {
                rollBack();
                complete(completion, false, inspirationError);
                return;
            }
            switches.lastEnded = thisSwitch;
            // The login stays; the backend decides whether its token serves the new tenant.
            // A switch back to the shop of the lists, while a switch away loaded, keeps them.
            if (!switches.settled || switches.settled->mandantIdString() != MZRMandant::applicationMandantIdString())
                clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites);
            MZRMandant::storeForTheNextStart(MZRMandant::applicationMandant());
            Error unused;
            takeTree(tree, {}, &unused);
            complete(completion, true, inspirationError);
        });
    });
}

void MZRBackendService::resetBackend(std::function<void()> loggedOut)
{
    gLastSetupEnd.reset();
    // Logging out clears only for a user who is logged in; a reset clears in any case.
    if (isUserAuthenticated()) {
        logoutAndClearLocalDataWithOptions(0xFFFFFFFF, std::move(loggedOut));
    } else {
        clearLocalUserDataWithOptions(0xFFFFFFFF);
        if (loggedOut)
            platform::dispatchMainAsync(std::move(loggedOut));
    }
    MZRMandant::setApplicationMandant(nullptr);
    MZRBootstrap::resetBootstrap();
    MZRShopCategory::mzr_deleteAllEntities();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(kMZRRootCategoryPreferencesKey);
    defaults.save();
}
