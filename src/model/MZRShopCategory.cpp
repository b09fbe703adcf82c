/*
 * Builds the shop's category tree from a navigation document, finds categories again by id and
 * derives main category, shop type and filters from a category's place in the tree. A rebuild
 * deletes the previous roots, maps nodes into new objects, links them through a sub-category or an
 * editorial relation, and stores the ids of the two roots in the user defaults. Root lookups start
 * from those ids, try a weak cache and then fetch, so they find nothing until an id is stored. The
 * upward walks depend on that root. Changes to filters, sort options and the article count are
 * passed on to observers.
 */
#include "MZRShopCategory.h"

#include "MZRBootstrapSettings.h"
#include "MZRCommonJSONMappingBlocks.h"
#include "MZRFilter.h"
#include "MZRModelEnvironment.h"
#include "MZRSortOption.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QCollator>
#include <QHash>
#include <QJsonArray>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

// These texts are the keys the root ids are stored under in the user defaults. With another
// spelling, ids saved by an earlier run would no longer be found.
const QString kMZRRootCategoryPreferencesKey = QStringLiteral("kMZRRootCategoryPeverencesKey");
const QString kMZRBestsellerRootCategoryPreferencesKey = QStringLiteral("kMZRBestsellerRootCategoryPeverencesKey");

using platform::store::FetchRequest;
using platform::store::ManagedObjectContext;

namespace {

const QString kSubElementsKey = QStringLiteral("subElemente");
const QString kCategoryFlagKey = QStringLiteral("kategorie");
const QString kLabelKey = QStringLiteral("kennung");
const QString kBestsellerLabel = QStringLiteral("bestseller-app-gesamt");

ManagedObjectContext* mainContext()
{
    return MZRCoreDataController::defaultController().defaultManagedObjectContext();
}

// True for JSON true and for a non-zero number, so 1 counts as set. Text such as "1", null and a
// missing key all count as not set.
bool jsonFlag(const QJsonValue& value)
{
    return value.isBool() ? value.toBool() : (value.isDouble() && value.toDouble() != 0.0);
}

// Navigation documents come from the backend: a node of another kind is bad data, not a
// programming error, and leaves the tree as it is.
bool isNode(const QJsonValue& node)
{
    if (node.isObject())
        return true;
    static const char* const kinds[] = {"null", "boolean", "number", "text", "array", "object", "undefined"};
    // Qt numbers the JSON types from null to object as 0 to 5, but gives Undefined a value far
    // outside that range, so it is moved to index 6 to stay within the table.
    const int kind = node.type() == QJsonValue::Undefined ? 6 : int(node.type());
    MZR_LOG_ERROR(QStringLiteral("Unknown category structure: %1").arg(QLatin1String(kinds[kind])));
    return false;
}

// One rebuild's context and the category entity, looked up once for all its nodes.
struct Builder {
    // Both members are references: a builder must not outlive the context it was made for.
    ManagedObjectContext& context;
    const platform::store::EntityDescription& entity;

    // The configuration handed over is empty, which sends the mapping down the direct path of
    // mapWithOwnRules. A node that is no object would give a category without any values, so
    // callers check the node first.
    std::shared_ptr<MZRShopCategory> categoryFromNode(const QJsonValue& node) const
    {
        auto category = std::static_pointer_cast<MZRShopCategory>(context.insertNewObject(entity));
        MZRJSONMappingConfiguration configuration;
        category->mzr_updatePropertiesWithJSONDictionary(node.toObject(), configuration);
        return category;
    }
};

// Gives nothing when there is no context or the model has no category entity. Callers test this
// before they delete anything, so the existing categories then stay.
std::optional<Builder> builderFor(ManagedObjectContext* context)
{
    const auto* entity = context ? MZRShopCategory::entityInManagedObjectContext(context) : nullptr;
    if (!entity)
        return std::nullopt;
    return Builder{*context, *entity};
}

// The list is a copy of the relation, as subCategories() and editorialCategories() return by
// value, so deleting entries does not disturb the loop.
void deleteAll(const std::vector<std::shared_ptr<MZRShopCategory>>& categories)
{
    for (const auto& category : categories)
        category->mzr_deleteEntity();
}

// The roots are asked for on every layout choice; the lookup is kept while the object
// still stands for the stored id in the current context.
struct CachedRoot {
    // Held weakly, so the cache does not keep a category alive after its tree is gone.
    std::weak_ptr<MZRShopCategory> category;
    // Used for comparison only and not dereferenced, so a pointer to a context that no longer
    // exists does no harm here.
    const ManagedObjectContext* context = nullptr;
};

QHash<QString, CachedRoot>& rootCache()
{
    static QHash<QString, CachedRoot> cache;
    return cache;
}

} // namespace

// --- mapping

const MZRJSONPropertyTable& MZRShopCategory::jsonPropertyTable()
{
    // Values go in through the setters, so a mapped totalNumberOfArticles also notifies the
    // observers.
    static const MZRJSONPropertyTable table{
        mzr_jsonSetterProperty<&MZRShopCategory::setCategoryId>(QStringLiteral("categoryId")),
        mzr_jsonSetterProperty<&MZRShopCategory::setFilterId>(QStringLiteral("filterId")),
        mzr_jsonSetterProperty<&MZRShopCategory::setName>(QStringLiteral("name")),
        mzr_jsonSetterProperty<&MZRShopCategory::setTotalNumberOfArticles>(QStringLiteral("totalNumberOfArticles")),
    };
    return table;
}

void MZRShopCategory::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                             MZRJSONMappingConfiguration& configuration)
{
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        // Ids are text; a numeric id is taken as its decimal text.
        c.addMappingFromAttributeKeyPath(QStringLiteral("navigationsId"), QStringLiteral("categoryId"),
                                         MZRCommonJSONMappingBlocks::toStringMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("bezeichnung"), QStringLiteral("name"));
        return c;
    }();
    // Has to be read before the rules are added, since afterwards the configuration is no longer
    // empty. A caller's own mappings need the general mapper; without them the fixed rules can be
    // applied directly, which saves work for each node of a large tree.
    const bool ownRulesOnly = configuration.isEmpty();
    // Done on both paths, so the caller's configuration holds the category rules afterwards
    // whichever one is taken.
    configuration.addMappingsFromConfiguration(rules);
    if (ownRulesOnly)
        mapWithOwnRules(dictionary);
    else
        MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}

namespace {

// The properties a top-level key of their name fills.
struct PlainKeyTargets {
    std::vector<std::pair<QString, const MZRJSONProperty*>> byName;
    const MZRJSONProperty* categoryId = nullptr;
    const MZRJSONProperty* name = nullptr;
};

// Resolved once from the static property table. The pointers lead into that table, which lives
// until the program ends, so they can be kept.
const PlainKeyTargets& plainKeyTargets()
{
    static const PlainKeyTargets targets = [] {
        const MZRJSONPropertyTable& table = MZRShopCategory::jsonPropertyTable();
        PlainKeyTargets t;
        for (const QString& name : table.names())
            if (const MZRJSONProperty* property = table.find(name); property->plainKey)
                t.byName.emplace_back(name, property);
        t.categoryId = table.find(QStringLiteral("categoryId"));
        t.name = table.find(QStringLiteral("name"));
        return t;
    }();
    return targets;
}

} // namespace

void MZRShopCategory::mapWithOwnRules(const QJsonObject& dictionary)
{
    // The rules: "navigationsId" into categoryId through the text transform, "bezeichnung"
    // into name; then every key named like a property. Keys that start a rule are no plain
    // keys, and plain keys go last, so they win over a rule of the same property.
    static const QLatin1StringView idKeyPath("navigationsId");
    static const QLatin1StringView nameKeyPath("bezeichnung");
    const PlainKeyTargets& targets = plainKeyTargets();

    // The first pass only collects, because the order of the keys in the dictionary must not
    // decide which value wins. With "bezeichnung" as "Romane" and "name" as "Krimis", the name is
    // set to "Romane" first and to "Krimis" last. Undefined marks a key the dictionary does not
    // have, as opposed to one that is null.
    QJsonValue id(QJsonValue::Undefined);
    QJsonValue name(QJsonValue::Undefined);
    // Four places are enough for the four properties in the table: keys in a JSON object are
    // unique, so the list does not need the heap.
    QVarLengthArray<std::pair<const MZRJSONProperty*, QJsonValue>, 4> plainKeys;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QString key = it.key();
        if (key == idKeyPath) {
            id = it.value();
            continue;
        }
        if (key == nameKeyPath) {
            name = it.value();
            continue;
        }
        for (const auto& [propertyName, property] : targets.byName)
            if (key == propertyName) {
                plainKeys.append({property, it.value()});
                break;
            }
    }

    QString text;
    if (targets.categoryId && mzr_json::usableRawValue(id, &text)) {
        if (id.isString()) {
            // A text is its own description: the transform would give `text` again.
            mzr_json::setRawValue(*this, *targets.categoryId, id, text);
        } else {
            const QVariant result = MZRCommonJSONMappingBlocks::toStringMappingBlock()(
                *this, QStringLiteral("categoryId"), QString(idKeyPath), id);
            // There are three outcomes: a usable result goes through the setter, an invalid one
            // falls back to the raw value, and a JSON null leaves the id as it was.
            if (result.isValid() && !mzr_isJSONNull(result))
                targets.categoryId->setValue(*this, result);
            else if (!result.isValid())
                mzr_json::setRawValue(*this, *targets.categoryId, id, text);
        }
    }
    if (targets.name && mzr_json::usableRawValue(name, &text))
        mzr_json::setRawValue(*this, *targets.name, name, text);
    for (const auto& [property, value] : plainKeys)
        if (mzr_json::usableRawValue(value, &text))
            mzr_json::setRawValue(*this, *property, value, text);
}

// --- building

void MZRShopCategory::deleteTree()
{
    // The bestseller root is created without a parent, so it is not reachable from the main root
    // and has to be deleted separately. Both are found through the ids in the user defaults, so
    // this must run before new ids are stored.
    if (auto root = rootCategory())
        root->mzr_deleteEntity();
    if (auto bestsellerRoot = bestsellerRootCategory())
        bestsellerRoot->mzr_deleteEntity();
}

// Replaces the whole tree with the one in the document. Children of the top node become main
// categories under the root, except the bestseller node, which becomes a root of its own.
void MZRShopCategory::createShopCategoriesWithDictionary(const QJsonValue& document)
{
    auto* context = mainContext();
    const auto builder = builderFor(context);
    // Both checks come before deleteTree(), so a malformed document or a missing context leaves
    // the old tree standing.
    if (!builder || !isNode(document))
        return;
    deleteTree();

    const auto root = builder->categoryFromNode(document);
    std::shared_ptr<MZRShopCategory> bestsellerRoot;
    // Read through const arrays: a mutable one would copy itself off the shared document.
    const QJsonArray children = document.toObject().value(kSubElementsKey).toArray();
    for (const QJsonValue& child : children) {
        if (!child.isObject())
            continue;
        const QJsonObject node = child.toObject();
        const bool isBestseller = node.value(kLabelKey).toString() == kBestsellerLabel;
        // The bestseller node is taken by its label even when it has no header flag; other
        // children need the flag.
        if (!jsonFlag(node.value(QLatin1String("header"))) && !isBestseller)
            continue;
        const auto category = builder->categoryFromNode(child);
        // Left without a parent on purpose of the lookups: mainCategory() gives null for
        // categories below it, and rootParentCategory() gives the bestseller root itself.
        if (isBestseller)
            bestsellerRoot = category;
        else
            category->setParentCategory(root);
        createSubCategoriesForCategory(category, child, true);
        createEditorialCategoriesForCategory(category, child);
        // Can be decided only after both calls above have filled the relations. A main category
        // with neither kind of child is removed again.
        if (category->toMany(SubCategories).empty() && category->toMany(EditorialCategories).empty())
            category->mzr_deleteEntity();
    }
    // The root's sub-categories are linked in the loop above and not by
    // createSubCategoriesForCategory(), which would otherwise set this mark.
    root->setSubCategoriesCached(true);
    // Goes over the same children a second time, now choosing by the "kategorie" flag alone: those
    // without it become editorial categories of the root.
    createEditorialCategoriesForCategory(root, document);

    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (bestsellerRoot)
        defaults.setObject(kMZRBestsellerRootCategoryPreferencesKey, bestsellerRoot->categoryId());
    defaults.setObject(kMZRRootCategoryPreferencesKey, root->categoryId());
    // Spares the next rootCategory() call a fetch. The bestseller root enters the cache at its
    // first lookup, which replaces an entry whose object is deleted.
    rootCache().insert(kMZRRootCategoryPreferencesKey, {root, context});
}

// Rebuilds the sub-categories in one of two ways. With useCategoriesNode, the first flagged child
// is a mere container: its children become the sub-categories, one level deep. Without it, each
// flagged child becomes a sub-category itself and its own children follow by recursion.
void MZRShopCategory::createSubCategoriesForCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                     const QJsonValue& node, bool useCategoriesNode)
{
    // This returns before the deletion below, so a category without an id keeps what it has. In
    // the recursion it also means that a node without an id is created but gets no children.
    if (!category || category->categoryId().isEmpty() || !isNode(node))
        return;
    const auto builder = builderFor(category->managedObjectContext());
    if (!builder)
        return;
    // Clears the earlier children first, so calling this again for the same category does not
    // double them.
    deleteAll(category->subCategories());

    bool lastFlag = false;
    const QJsonArray children = node.toObject().value(kSubElementsKey).toArray();
    for (const QJsonValue& child : children) {
        // A child that is no object reads as an empty one, has no flag and is skipped.
        lastFlag = jsonFlag(child.toObject().value(kCategoryFlagKey));
        if (!lastFlag)
            continue;
        if (useCategoriesNode) {
            // The filter id is the part of the label after the last hyphen: "a-b-12" gives "12",
            // and a label without a hyphen is taken whole.
            category->setFilterId(child.toObject().value(kLabelKey).toString().split(u'-').last());
            const QJsonArray grandchildren = child.toObject().value(kSubElementsKey).toArray();
            for (const QJsonValue& grandchild : grandchildren)
                if (grandchild.isObject())
                    builder->categoryFromNode(grandchild)->setParentCategory(category);
            break;
        }
        const auto subCategory = builder->categoryFromNode(child);
        subCategory->setParentCategory(category);
        createSubCategoriesForCategory(subCategory, child, false);
    }
    // Without children the mark is false. A container found above leaves it true, even if that
    // container was empty.
    category->setSubCategoriesCached(lastFlag);
}

// The counterpart of createSubCategoriesForCategory(): it takes the children without the
// "kategorie" flag, links them through the editorial relation and descends into each, down to the
// leaves of the document.
void MZRShopCategory::createEditorialCategoriesForCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                           const QJsonValue& node)
{
    if (!category || category->categoryId().isEmpty() || !isNode(node))
        return;
    const auto builder = builderFor(category->managedObjectContext());
    if (!builder)
        return;
    deleteAll(category->editorialCategories());

    bool lastIsEditorial = false;
    const QJsonArray children = node.toObject().value(kSubElementsKey).toArray();
    for (const QJsonValue& child : children) {
        // The test for an object is needed here: a null or a number has no flag either and would
        // otherwise pass as editorial.
        lastIsEditorial = child.isObject() && !jsonFlag(child.toObject().value(kCategoryFlagKey));
        if (!lastIsEditorial)
            continue;
        const auto editorial = builder->categoryFromNode(child);
        editorial->setParentCategoryEditorial(category);
        createEditorialCategoriesForCategory(editorial, child);
    }
    category->setEditorialCategoriesCached(lastIsEditorial);
}

// --- lookups

std::shared_ptr<MZRShopCategory> MZRShopCategory::rootCategory()
{
    return categoryForPreferenceKey(kMZRRootCategoryPreferencesKey);
}

std::shared_ptr<MZRShopCategory> MZRShopCategory::bestsellerRootCategory()
{
    return categoryForPreferenceKey(kMZRBestsellerRootCategoryPreferencesKey);
}

// Goes from the stored id to the cache and then to a fetch. A miss is not cached, so a category
// that appears later is found by the next call.
std::shared_ptr<MZRShopCategory> MZRShopCategory::categoryForPreferenceKey(const QString& key)
{
    auto* context = mainContext();
    if (!context)
        return nullptr;
    const QString storedId = platform::UserDefaults::standardUserDefaults().stringForKey(key);
    // No such node in this shop's tree: a category without an id is not it.
    if (storedId.isEmpty())
        return nullptr;
    const CachedRoot cached = rootCache().value(key);
    // A cached object counts only while it is alive, belongs to the current context, is not
    // deleted and still has the stored id. A rebuild or a changed preference therefore makes the
    // entry stale without any explicit clearing.
    if (auto category = cached.category.lock();
        category && cached.context == context && !category->isDeleted() && category->categoryId() == storedId)
        return category;

    FetchRequest<MZRShopCategory> request;
    request.predicate = [&storedId](const MZRShopCategory& category) { return category.categoryId() == storedId; };
    request.fetchLimit = 1;
    const auto found = context->executeFetchRequest(request);
    if (found.empty())
        return nullptr;
    rootCache().insert(key, {found.front(), context});
    return found.front();
}

// Searches the main context on every call, without the cache used for the roots. Should several
// categories share the id, one of them is returned.
std::shared_ptr<MZRShopCategory> MZRShopCategory::findCategoryWithID(const QString& categoryId)
{
    auto* context = mainContext();
    if (!context)
        return nullptr;
    FetchRequest<MZRShopCategory> request;
    request.predicate = [&categoryId](const MZRShopCategory& category) { return category.categoryId() == categoryId; };
    request.fetchLimit = 1;
    const auto found = context->executeFetchRequest(request);
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<MZRShopCategory> MZRShopCategory::categoryWithIdAndName(const QVariant& categoryId, const QString& name)
{
    // The category gets a context of its own, so it stays out of the main context, and the lookups
    // by id above do not find it.
    auto context = std::make_shared<ManagedObjectContext>(MZRCoreDataController::managedObjectModel(),
                                                          ManagedObjectContext::Retention::Weak);
    auto category = context->insertNewObject<MZRShopCategory>();
    // A number is written out as decimal text, 42 as "42", because ids are compared as text
    // throughout.
    category->setCategoryId(mzr_number::isNumber(categoryId) ? QString::number(mzr_number::integerValue(categoryId))
                                                             : categoryId.toString());
    category->setName(name);
    // The category keeps its own context alive from here on. This comes last because the pointer
    // is moved away.
    category->m_ownContext = std::move(context);
    return category;
}

// --- tree

std::vector<std::shared_ptr<MZRShopCategory>> MZRShopCategory::subCategories() const
{
    return typedToMany<MZRShopCategory>(SubCategories);
}

std::vector<std::shared_ptr<MZRShopCategory>> MZRShopCategory::editorialCategories() const
{
    return typedToMany<MZRShopCategory>(EditorialCategories);
}

std::vector<std::shared_ptr<MZRShopCategory>> MZRShopCategory::sortedSubCategories() const
{
    auto categories = subCategories();
    // As the app's language sorts, whatever the machine's locale: "Ärzte" before "Bücher".
    QCollator collator(platform::appLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort leaves names that compare equal, such as "Krimi" and "KRIMI", in the order
    // the relation gave them.
    std::stable_sort(categories.begin(), categories.end(),
                     [&collator](const auto& a, const auto& b) { return collator.compare(a->name(), b->name()) < 0; });
    return categories;
}

// Walks up until the parent is the root and returns the category just below it. In root > Bücher >
// Krimi, both Bücher and Krimi give Bücher. The root itself, or a category whose chain does not
// reach the root, gives null.
std::shared_ptr<MZRShopCategory> MZRShopCategory::mainCategory() const
{
    const auto root = rootCategory();
    auto current = std::static_pointer_cast<const MZRShopCategory>(shared_from_this());
    while (true) {
        // A category hangs in one of two relations, so the editorial parent is tried when there is
        // no ordinary one.
        auto parent = current->parentCategory();
        if (!parent)
            parent = current->parentCategoryEditorial();
        if (!parent)
            return nullptr;
        if (parent == root)
            return std::const_pointer_cast<MZRShopCategory>(current);
        current = parent;
    }
}

// Similar to mainCategory(), but it returns the topmost category reached where that one returns
// null. The root gives itself, and a detached category without a parent does too.
std::shared_ptr<MZRShopCategory> MZRShopCategory::rootParentCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    if (!category)
        return nullptr;
    const auto root = rootCategory();
    auto current = category;
    while (true) {
        auto parent = current->parentCategory();
        if (!parent)
            parent = current->parentCategoryEditorial();
        // Compared by id rather than by pointer, so a parent that is another object with the
        // root's id also ends the walk.
        if (!parent || (root && parent->isEqualToCategory(root.get())))
            return current;
        current = parent;
    }
}

MZRShopType MZRShopCategory::shopType() const
{
    // A forced type wins over everything and skips the walk up the tree. Otherwise the settings
    // decide by the main category's id, and Toys is the answer when there are no settings or the
    // identifier names no known type.
    if (m_forcedShopType != MZRShopTypeNone)
        return m_forcedShopType;
    const auto settings = MZRModelEnvironment::applicationSettings();
    const auto main = mainCategory();
    const QString identifier
        = settings ? settings->shopIdentifierForCategoryId(main ? QVariant(main->categoryId()) : QVariant()) : QString();
    const MZRShopType shopType = MZRShopTypeFromString(identifier);
    return shopType == MZRShopTypeNone ? MZRShopTypeToys : shopType;
}

bool MZRShopCategory::isEqualToCategory(const MZRShopCategory* other) const
{
    // The id alone counts: name, parent and context are ignored. A null pointer is not equal to
    // anything.
    return other && categoryId() == other->categoryId();
}

// --- filters

void MZRShopCategory::updateWithFiltersJSON(const std::optional<QJsonObject>& filtersJSON)
{
    // Without a context no filters can be created. The present ones stay, but observers are still
    // told, so that whoever waits for the answer gets one.
    auto* context = managedObjectContext();
    if (!context) {
        notifyChange(ObservedKey::Filters);
        return;
    }
    // A failed page leaves no filters: the lists then offer none until a page comes.
    auto parsed = filtersJSON ? MZRFilter::parseFiltersJSON(*filtersJSON, *context, false)
                              : std::vector<std::shared_ptr<MZRFilter>>{};

    // The blacklist belongs to the main category; the root and categories outside its tree have
    // none, so their own id is used.
    const auto main = mainCategory();
    const auto settings = MZRModelEnvironment::applicationSettings();
    const QJsonArray blacklist
        = settings ? settings->filterBlacklistForCategoryId(main ? main->categoryId() : categoryId()).toArray()
                   : QJsonArray();
    std::vector<std::shared_ptr<MZRFilter>> kept;
    for (auto& filter : parsed) {
        // Parsing has been given the context to create the filters in, so a rejected one must be
        // deleted there and not merely left out of the list.
        if (blacklist.contains(QJsonValue(filter->parameterName())))
            filter->mzr_deleteEntity();
        else
            kept.push_back(std::move(filter));
    }
    // The order matters: the old list is read before setFilters() replaces it, and its filters are
    // deleted after the observers have heard of the new list. They are thus not told while the
    // category still refers to deleted filters.
    const auto previous = filters();
    setFilters(kept);
    for (const auto& filter : previous)
        filter->mzr_deleteEntity();
}

// --- change observation

void MZRShopCategory::setSortOptions(std::vector<std::shared_ptr<MZRSortOption>> options)
{
    m_sortOptions = std::move(options);
    notifyChange(ObservedKey::SortOptions);
}

void MZRShopCategory::setTotalNumberOfArticles(const QVariant& number)
{
    // The base class stores the value before the observers are told, so one that reads the
    // category back gets the new number.
    _MZRShopCategory::setTotalNumberOfArticles(number);
    notifyChange(ObservedKey::TotalNumberOfArticles);
}

void MZRShopCategory::setFilters(const std::vector<std::shared_ptr<MZRFilter>>& filters)
{
    _MZRShopCategory::setFilters(filters);
    notifyChange(ObservedKey::Filters);
}

// The context ties an observation to an object's life: entries whose context is null are dropped
// and not called. Adding the same observer twice makes it run twice.
void MZRShopCategory::addChangeObserver(QObject* context, std::function<void(ObservedKey)> observer)
{
    m_changeObservers.push_back({context, std::move(observer)});
}

void MZRShopCategory::removeChangeObservers(const QObject* context)
{
    // Entries whose context is already gone are cleared along with those of the given one.
    std::erase_if(m_changeObservers,
                  [context](const ChangeObserver& entry) { return !entry.context || entry.context == context; });
}

void MZRShopCategory::notifyChange(ObservedKey key)
{
    std::erase_if(m_changeObservers, [](const ChangeObserver& entry) { return !entry.context; });
    // A copy: an observer may add or remove observations while it is told.
    const auto observers = m_changeObservers;
    // The context is tested again for each entry, because an observer called earlier in this loop
    // may have destroyed a later one's context. An observer removed during the round is still told
    // from the copy if its context lives.
    for (const auto& entry : observers)
        if (entry.context)
            entry.observer(key);
}

// --- dummy

std::shared_ptr<MZRShopCategoryDummy> MZRShopCategoryDummy::initWithId(const QString& categoryId)
{
    // Made directly and not inserted into a context, so a dummy carries an id without becoming
    // part of the stored tree.
    auto dummy = std::make_shared<MZRShopCategoryDummy>();
    dummy->setCategoryId(categoryId);
    return dummy;
}
