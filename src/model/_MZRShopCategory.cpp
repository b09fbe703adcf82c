/*
 * Describes a shop category to the object store and gives typed access to its relationships. A
 * category can hang in two separate trees of the same entity, the ordinary one and the editorial
 * one, each with its own parent and child relationship, and it also owns filters. Every
 * relationship is listed here from both of its ends except `filters`, whose other end is in the
 * filter's description.
 */
#include "_MZRShopCategory.h"

#include "MZRFilter.h"
#include "MZRShopCategory.h"

using platform::store::DeleteRule;

platform::store::EntityDescription _MZRShopCategory::entityDescription()
{
    // Four of the five rows point back to this entity, as both trees consist of categories.
    const QString self = entityName();
    // Children and filters cascade, parents are only unlinked. Deleting a category with two leaf
    // subcategories of three filters each removes nine objects, plus the elements those filters
    // own. The rows keep the order of the Relationship enum.
    return {self,
            [] { return std::make_shared<MZRShopCategory>(); },
            {
                {QStringLiteral("subCategories"), self, QStringLiteral("parentCategory"), true, DeleteRule::Cascade},
                {QStringLiteral("parentCategory"), self, QStringLiteral("subCategories"), false, DeleteRule::Nullify},
                {QStringLiteral("editorialCategories"), self, QStringLiteral("parentCategoryEditorial"), true,
                 DeleteRule::Cascade},
                {QStringLiteral("parentCategoryEditorial"), self, QStringLiteral("editorialCategories"), false,
                 DeleteRule::Nullify},
                {QStringLiteral("filters"), QStringLiteral("MZRFilter"), QStringLiteral("category"), true,
                 DeleteRule::Cascade},
            }};
}

std::shared_ptr<MZRShopCategory> _MZRShopCategory::insertInManagedObjectContext(platform::store::ManagedObjectContext* moc_)
{
    Q_ASSERT_X(moc_, "insertInManagedObjectContext", "Invalid parameter not satisfying: moc_");
    // A null context trips the assertion in debug builds and yields a null category in release
    // builds.
    return moc_ ? moc_->insertNewObject<MZRShopCategory>() : nullptr;
}

const platform::store::EntityDescription*
_MZRShopCategory::entityInManagedObjectContext(const platform::store::ManagedObjectContext* moc_)
{
    Q_ASSERT_X(moc_, "entityInManagedObjectContext", "Invalid parameter not satisfying: moc_");
    return moc_ ? moc_->model().entityForName(entityName()) : nullptr;
}

std::shared_ptr<MZRShopCategory> _MZRShopCategory::parentCategory() const
{
    return typedToOne<MZRShopCategory>(ParentCategory);
}

void _MZRShopCategory::setParentCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    setToOne(ParentCategory, category);
}

std::shared_ptr<MZRShopCategory> _MZRShopCategory::parentCategoryEditorial() const
{
    return typedToOne<MZRShopCategory>(ParentCategoryEditorial);
}

void _MZRShopCategory::setParentCategoryEditorial(const std::shared_ptr<MZRShopCategory>& category)
{
    // Names the editorial relationship only; the ordinary parent is set separately through
    // setParentCategory().
    setToOne(ParentCategoryEditorial, category);
}

platform::store::OrderedSetProxy<MZRShopCategory> _MZRShopCategory::subCategoriesSet()
{
    return {shared_from_this(), SubCategories};
}

platform::store::OrderedSetProxy<MZRShopCategory> _MZRShopCategory::editorialCategoriesSet()
{
    return {shared_from_this(), EditorialCategories};
}

// The vector is the caller's own: adding to it or removing from it does not change the
// relationship. Use filtersSet() or setFilters() for that.
std::vector<std::shared_ptr<MZRFilter>> _MZRShopCategory::filters() const { return typedToMany<MZRFilter>(Filters); }

void _MZRShopCategory::setFilters(const std::vector<std::shared_ptr<MZRFilter>>& filters)
{
    // Built from the iterator range, so the pointers are copied one by one into the container that
    // setToMany() takes.
    setToMany(Filters, {filters.begin(), filters.end()});
}

platform::store::OrderedSetProxy<MZRFilter> _MZRShopCategory::filtersSet() { return {shared_from_this(), Filters}; }
