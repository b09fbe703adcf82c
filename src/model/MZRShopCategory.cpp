#include "MZRShopCategory.h"

#include "MZRBootstrapSettings.h"
#include "MZRCommonJSONMappingBlocks.h"
#include "MZRFilter.h"
#include "MZRModelEnvironment.h"
#include "MZRSortOption.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QCollator>
#include <QHash>
#include <QJsonArray>

#include <algorithm>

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
    const int kind = node.type() == QJsonValue::Undefined ? 6 : int(node.type());
    MZR_LOG_ERROR(QStringLiteral("Unknown category structure: %1").arg(QLatin1String(kinds[kind])));
    return false;
}

std::shared_ptr<MZRShopCategory> categoryFromNode(const QJsonValue& node, ManagedObjectContext& context)
{
    return MZRShopCategory::mzr_objectWithJSONDictionaryInManagedObjectContext(node.toObject(), context);
}

void deleteAll(const std::vector<std::shared_ptr<MZRShopCategory>>& categories)
{
    for (const auto& category : categories)
        category->mzr_deleteEntity();
}

// The roots are asked for on every layout choice; the lookup is kept while the object
// still stands for the stored id in the current context.
struct CachedRoot {
    std::weak_ptr<MZRShopCategory> category;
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
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}

// --- building

void MZRShopCategory::createShopCategoriesWithDictionary(const QJsonValue& document)
{
    auto* context = mainContext();
    if (!context || !isNode(document))
        return;
    if (auto root = rootCategory())
        root->mzr_deleteEntity();
    if (auto bestsellerRoot = bestsellerRootCategory())
        bestsellerRoot->mzr_deleteEntity();

    const auto root = categoryFromNode(document, *context);
    std::shared_ptr<MZRShopCategory> bestsellerRoot;
    for (const QJsonValue& child : document.toObject().value(kSubElementsKey).toArray()) {
        if (!child.isObject())
            continue;
        const QJsonObject node = child.toObject();
        const bool isBestseller = node.value(kLabelKey).toString() == kBestsellerLabel;
        if (!jsonFlag(node.value(QLatin1String("header"))) && !isBestseller)
            continue;
        const auto category = categoryFromNode(child, *context);
        if (isBestseller)
            bestsellerRoot = category;
        else
            category->setParentCategory(root);
        createSubCategoriesForCategory(category, child, true);
        createEditorialCategoriesForCategory(category, child);
        if (category->subCategories().empty() && category->editorialCategories().empty())
            category->mzr_deleteEntity();
    }
    root->setSubCategoriesCached(true);
    createEditorialCategoriesForCategory(root, document);

    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (bestsellerRoot)
        defaults.setObject(kMZRBestsellerRootCategoryPreferencesKey, bestsellerRoot->categoryId());
    defaults.setObject(kMZRRootCategoryPreferencesKey, root->categoryId());
    rootCache().insert(kMZRRootCategoryPreferencesKey, {root, context});
}

void MZRShopCategory::createSubCategoriesForCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                     const QJsonValue& node, bool useCategoriesNode)
{
    if (!category || category->categoryId().isEmpty() || !isNode(node))
        return;
    auto* context = category->managedObjectContext();
    if (!context)
        return;
    deleteAll(category->subCategories());

    bool lastFlag = false;
    for (const QJsonValue& child : node.toObject().value(kSubElementsKey).toArray()) {
        lastFlag = jsonFlag(child.toObject().value(kCategoryFlagKey));
        if (!lastFlag)
            continue;
        if (useCategoriesNode) {
            category->setFilterId(child.toObject().value(kLabelKey).toString().split(u'-').last());
            for (const QJsonValue& grandchild : child.toObject().value(kSubElementsKey).toArray())
                if (grandchild.isObject())
                    categoryFromNode(grandchild, *context)->setParentCategory(category);
            break;
        }
        const auto subCategory = categoryFromNode(child, *context);
        subCategory->setParentCategory(category);
        createSubCategoriesForCategory(subCategory, child, false);
    }
    category->setSubCategoriesCached(lastFlag);
}

void MZRShopCategory::createEditorialCategoriesForCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                           const QJsonValue& node)
{
    if (!category || category->categoryId().isEmpty() || !isNode(node))
        return;
    auto* context = category->managedObjectContext();
    if (!context)
        return;
    deleteAll(category->editorialCategories());

    bool lastIsEditorial = false;
    for (const QJsonValue& child : node.toObject().value(kSubElementsKey).toArray()) {
        lastIsEditorial = child.isObject() && !jsonFlag(child.toObject().value(kCategoryFlagKey));
        if (!lastIsEditorial)
            continue;
        const auto editorial = categoryFromNode(child, *context);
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

std::shared_ptr<MZRShopCategory> MZRShopCategory::categoryForPreferenceKey(const QString& key)
{
    auto* context = mainContext();
    if (!context)
        return nullptr;
    const QString storedId = platform::UserDefaults::standardUserDefaults().stringForKey(key);
    const CachedRoot cached = rootCache().value(key);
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
    auto context = std::make_shared<ManagedObjectContext>(MZRCoreDataController::managedObjectModel(),
                                                          ManagedObjectContext::Retention::Weak);
    auto category = context->insertNewObject<MZRShopCategory>();
    category->setCategoryId(mzr_number::isNumber(categoryId) ? QString::number(mzr_number::integerValue(categoryId))
                                                             : categoryId.toString());
    category->setName(name);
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
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(categories.begin(), categories.end(),
                     [&collator](const auto& a, const auto& b) { return collator.compare(a->name(), b->name()) < 0; });
    return categories;
}

std::shared_ptr<MZRShopCategory> MZRShopCategory::mainCategory() const
{
    const auto root = rootCategory();
    auto current = std::static_pointer_cast<const MZRShopCategory>(shared_from_this());
    while (true) {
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
        if (!parent || (root && parent->isEqualToCategory(root.get())))
            return current;
        current = parent;
    }
}

MZRShopType MZRShopCategory::shopType() const
{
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
    return other && categoryId() == other->categoryId();
}

// --- filters

void MZRShopCategory::updateWithFiltersJSON(const std::optional<QJsonObject>& filtersJSON)
{
    auto* context = managedObjectContext();
    if (!filtersJSON || !context) {
        notifyChange(ObservedKey::Filters);
        return;
    }
    auto parsed = MZRFilter::parseFiltersJSON(*filtersJSON, *context, false);

    const auto main = mainCategory();
    const auto settings = MZRModelEnvironment::applicationSettings();
    const QJsonArray blacklist
        = settings ? settings->filterBlacklistForCategoryId(main ? main->categoryId() : categoryId()).toArray()
                   : QJsonArray();
    std::vector<std::shared_ptr<MZRFilter>> kept;
    for (auto& filter : parsed) {
        if (blacklist.contains(QJsonValue(filter->parameterName())))
            filter->mzr_deleteEntity();
        else
            kept.push_back(std::move(filter));
    }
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
    _MZRShopCategory::setTotalNumberOfArticles(number);
    notifyChange(ObservedKey::TotalNumberOfArticles);
}

void MZRShopCategory::setFilters(const std::vector<std::shared_ptr<MZRFilter>>& filters)
{
    _MZRShopCategory::setFilters(filters);
    notifyChange(ObservedKey::Filters);
}

void MZRShopCategory::addChangeObserver(QObject* context, std::function<void(ObservedKey)> observer)
{
    m_changeObservers.push_back({context, std::move(observer)});
}

void MZRShopCategory::removeChangeObservers(const QObject* context)
{
    std::erase_if(m_changeObservers,
                  [context](const ChangeObserver& entry) { return !entry.context || entry.context == context; });
}

void MZRShopCategory::notifyChange(ObservedKey key)
{
    std::erase_if(m_changeObservers, [](const ChangeObserver& entry) { return !entry.context; });
    // A copy: an observer may add or remove observations while it is told.
    const auto observers = m_changeObservers;
    for (const auto& entry : observers)
        if (entry.context)
            entry.observer(key);
}

// --- dummy

std::shared_ptr<MZRShopCategoryDummy> MZRShopCategoryDummy::initWithId(const QString& categoryId)
{
    auto dummy = std::make_shared<MZRShopCategoryDummy>();
    dummy->setCategoryId(categoryId);
    return dummy;
}
