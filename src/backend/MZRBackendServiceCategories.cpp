// Categories of the shop and their article pages.
#include "MZRBackendService.h"

#include "MZRConfiguration.h"
#include "MZRShopCategory.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "net/URLError.h"

#include <QHash>

#include <vector>

using platform::Error;

namespace {

// Answers questions about shop categories from the category objects where they already hold the
// children, and from the category tree service where they don't. A loaded tree is built into the
// category first, and the completion then reads its list from there, so the category object is the
// shared cache. Subcategories guard a running load with a flag on the category, editorial
// categories with a table of waiting completions. Article pages are not kept here; they go
// straight to the web service.
std::vector<std::shared_ptr<MZRShopCategory>> currentSubcategories(const std::shared_ptr<MZRShopCategory>& category)
{
    // The root keeps the tree's order; every other category is sorted.
    const auto root = MZRShopCategory::rootCategory();
    // The root is recognised as the same object, not by its id.
    return root && root == category ? category->subCategories() : category->sortedSubCategories();
}

bool isNotFound(const Error& error)
{
    // An error without an HTTP status gives 0 here, so a lost connection is not taken for a
    // missing category.
    return error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404;
}

} // namespace

void MZRBackendService::rootCategoryWithCompletion(CategoryCompletion completion)
{
    // Answered before this method returns, without a request.
    if (completion)
        completion(MZRShopCategory::rootCategory(), {});
}

void MZRBackendService::subcategoriesOfCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                CategoriesCompletion completion)
{
    if (!category) {
        if (completion)
            completion({}, {});
        return;
    }
    // A caller arriving during a load is answered at once with what the category holds by then;
    // the load's result goes to the call that started it.
    if (category->subCategoriesCached() || category->isCachingSubcategories()) {
        if (completion)
            completion(currentSubcategories(category), {});
        return;
    }
    // Set before the request goes out and cleared first thing in its answer, on failure too. If it
    // stayed set after a failure, the check above would answer every later call from the category
    // and no new load would start.
    category->setIsCachingSubcategories(true);
    MZRWebService::categoryTreeWithStartId(category->categoryId(), 1, [category, completion](const QJsonValue& tree, const Error& error) {
        category->setIsCachingSubcategories(false);
        // An answer that is no object ends here even without an error; the completion then gets an
        // empty list and that empty error.
        if (error || !tree.isObject()) {
            MZR_LOG_ERROR(QStringLiteral("Could not load subcategories if category %1(id:%2): %3")
                              .arg(category->name(), category->categoryId(), error.localizedDescription()));
            if (completion)
                completion({}, error);
            return;
        }
        MZRShopCategory::createSubCategoriesForCategory(category, tree, false);
        if (completion)
            completion(currentSubcategories(category), {});
    });
}

void MZRBackendService::editorialCategoriesOfCategory(const std::shared_ptr<MZRShopCategory>& category,
                                                      CategoriesCompletion completion)
{
    if (!category) {
        if (completion)
            completion({}, {});
        return;
    }
    if (category->editorialCategoriesCached()) {
        if (completion)
            completion(category->editorialCategories(), {});
        return;
    }
    // One load per category at a time, which later callers join: each answer rebuilds the
    // editorial categories, and an earlier answer coming last would delete those a screen
    // shows from the later one.
    static QHash<const MZRShopCategory*, std::vector<CategoriesCompletion>> waiting;
    auto out = waiting.find(category.get());
    if (out != waiting.end()) {
        // With three callers during one load, one request is sent and its answer calls all three,
        // in the order they asked.
        out->push_back(std::move(completion));
        return;
    }
    waiting[category.get()].push_back(std::move(completion));
    // The callback's hold on the category keeps its address, the key in the table, from passing to
    // another object while the request is out.
    MZRWebService::categoryTreeWithStartId(category->categoryId(), 2, [category](const QJsonValue& tree, const Error& error) {
        // The entry is removed before any completion runs, so one that asks again is not added to
        // a load that has already ended.
        const std::vector<CategoriesCompletion> completions = waiting.take(category.get());
        if (error || !tree.isObject()) {
            MZR_LOG_ERROR(error.localizedDescription());
            for (const CategoriesCompletion& completion : completions) {
                if (completion)
                    completion({}, error);
            }
            return;
        }
        MZRShopCategory::createEditorialCategoriesForCategory(category, tree);
        for (const CategoriesCompletion& completion : completions) {
            if (completion)
                completion(category->editorialCategories(), {});
        }
    });
}

void MZRBackendService::checkIfExistsCategoryWithId(const QString& categoryId,
                                                    std::function<void(bool, const Error&)> completion)
{
    MZRWebService::categoryTreeWithStartId(categoryId, 0, [completion](const QJsonValue&, const Error& error) {
        if (!completion)
            return;
        // Three outcomes: found gives true, a 404 gives false without an error, and any other
        // failure gives false with its error, so the caller can tell "does not exist" from "could
        // not find out".
        if (!error)
            completion(true, {});
        else if (isNotFound(error))
            completion(false, {});
        else
            completion(false, error);
    });
}

void MZRBackendService::updateNameOfCategory(const std::shared_ptr<MZRShopCategory>& category, CategoryCompletion completion)
{
    if (!category) {
        if (completion)
            completion(nullptr, {});
        return;
    }
    MZRWebService::categoryTreeWithStartId(category->categoryId(), 0, [category, completion](const QJsonValue& tree, const Error& error) {
        // After a failure the tree yields no string here, so the category keeps its old name and
        // is still handed back, along with the error.
        const QJsonValue name = tree.toObject().value(QLatin1String("bezeichnung"));
        if (name.isString())
            category->setName(name.toString());
        if (completion)
            completion(category, error);
    });
}

void MZRBackendService::nextShopArticlesOfCategory(
    const std::shared_ptr<MZRShopCategory>& category, const QVariantMap& filterOptions, const QString& sortOption, int page,
    MZRWebService::ShopArticlesCompletion completion, std::shared_ptr<const MZRRequestCancellation> cancellation)
{
    const int pageSize = int(MZRConfiguration::defaultConfiguration().sortimentArticleBatchSize());
    MZRWebService::shopArticlesOfCategory(category, page, pageSize, filterOptions, sortOption, std::move(completion),
                                          std::move(cancellation));
}

void MZRBackendService::shopArticlesOfCategoryWithId(const QString& categoryId, int maxNumberOfResults,
                                                     const QString& sortOption, const QVariantMap& filterOptions,
                                                     ArticlesCompletion completion)
{
    // An empty id is answered with no articles and no error, and no request is sent.
    if (categoryId.isEmpty()) {
        if (completion)
            completion({}, {});
        return;
    }
    // One request for page 0, with the wanted maximum as its page size; the dummy carries the id,
    // so the caller needs no category object.
    MZRWebService::shopArticlesOfCategory(MZRShopCategoryDummy::initWithId(categoryId), 0, maxNumberOfResults, filterOptions,
                                          sortOption, [completion](const auto& articles, const auto&, const Error& error) {
                                              // A missing list becomes an empty one, so only the
                                              // error tells a failure from a category without
                                              // articles.
                                              if (completion)
                                                  completion(articles.value_or(std::vector<std::shared_ptr<MZRShopArticle>>{}), error);
                                          });
}
