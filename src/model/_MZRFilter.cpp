/*
 * Describes a filter to the object store and gives typed access to its relationships: the category
 * it belongs to and the elements it owns. The accessors name a relationship by enum value, the
 * description by string.
 */
#include "_MZRFilter.h"

#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRShopCategory.h"

using platform::store::DeleteRule;

platform::store::EntityDescription _MZRFilter::entityDescription()
{
    // The rows follow the order of the Relationship enum; keep the two in step. Deleting a filter
    // deletes its elements, while its category only loses the link.
    return {entityName(),
            [] { return std::make_shared<MZRFilter>(); },
            {
                {QStringLiteral("category"), QStringLiteral("MZRShopCategory"), QStringLiteral("filters"), false,
                 DeleteRule::Nullify},
                {QStringLiteral("elements"), QStringLiteral("MZRFilterElement"), QStringLiteral("filter"), true,
                 DeleteRule::Cascade},
            }};
}

std::shared_ptr<MZRFilter> _MZRFilter::insertInManagedObjectContext(platform::store::ManagedObjectContext* moc_)
{
    Q_ASSERT_X(moc_, "insertInManagedObjectContext", "Invalid parameter not satisfying: moc_");
    // The assertion vanishes in release builds, where a null context gives a null filter that the
    // caller has to check for.
    return moc_ ? moc_->insertNewObject<MZRFilter>() : nullptr;
}

const platform::store::EntityDescription*
_MZRFilter::entityInManagedObjectContext(const platform::store::ManagedObjectContext* moc_)
{
    Q_ASSERT_X(moc_, "entityInManagedObjectContext", "Invalid parameter not satisfying: moc_");
    return moc_ ? moc_->model().entityForName(entityName()) : nullptr;
}

std::shared_ptr<MZRShopCategory> _MZRFilter::category() const { return typedToOne<MZRShopCategory>(Category); }

void _MZRFilter::setCategory(const std::shared_ptr<MZRShopCategory>& category) { setToOne(Category, category); }

std::vector<std::shared_ptr<MZRFilterElement>> _MZRFilter::elements() const
{
    return typedToMany<MZRFilterElement>(Elements);
}

// shared_from_this() needs a filter already owned by a shared_ptr, as the factory above makes it.
platform::store::OrderedSetProxy<MZRFilterElement> _MZRFilter::elementsSet() { return {shared_from_this(), Elements}; }
