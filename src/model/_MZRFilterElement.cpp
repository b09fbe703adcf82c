/*
 * Describes a filter value to the object store and links it to the filter that owns it. This is
 * the other end of the filter's `elements` relationship, so the names in both descriptions must
 * mirror each other.
 */
#include "_MZRFilterElement.h"

#include "MZRFilter.h"
#include "MZRFilterElement.h"

using platform::store::DeleteRule;

platform::store::EntityDescription _MZRFilterElement::entityDescription()
{
    // Nullify: deleting one value leaves its filter and the sibling values in place.
    return {entityName(),
            [] { return std::make_shared<MZRFilterElement>(); },
            {
                {QStringLiteral("filter"), QStringLiteral("MZRFilter"), QStringLiteral("elements"), false,
                 DeleteRule::Nullify},
            }};
}

std::shared_ptr<MZRFilterElement>
_MZRFilterElement::insertInManagedObjectContext(platform::store::ManagedObjectContext* moc_)
{
    Q_ASSERT_X(moc_, "insertInManagedObjectContext", "Invalid parameter not satisfying: moc_");
    // Null in release builds when the context is null, since the assertion is compiled out there.
    return moc_ ? moc_->insertNewObject<MZRFilterElement>() : nullptr;
}

const platform::store::EntityDescription*
_MZRFilterElement::entityInManagedObjectContext(const platform::store::ManagedObjectContext* moc_)
{
    Q_ASSERT_X(moc_, "entityInManagedObjectContext", "Invalid parameter not satisfying: moc_");
    return moc_ ? moc_->model().entityForName(entityName()) : nullptr;
}

std::shared_ptr<MZRFilter> _MZRFilterElement::filter() const { return typedToOne<MZRFilter>(Filter); }

void _MZRFilterElement::setFilter(const std::shared_ptr<MZRFilter>& filter) { setToOne(Filter, filter); }
