/*
 * Builds filters, filter elements and sort options for side menu tests, kept apart from the app's
 * own objects. FilterStore puts a fresh object store in as the default controller, and its
 * filter() inserts into whatever default context is current, so the store has to stay alive while
 * its filters are in use. TestSideMenu keeps the active sort option in a plain member, which a
 * pick updates and a test can also set directly.
 */
#pragma once

#include "MZRCoreDataController.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRSideMenuTableViewController_iPad.h"
#include "MZRSortOption.h"

#include <QString>

#include <memory>
#include <vector>

namespace sidemenutest {

struct Element {
    QString name;
    qint32 hits = 0;
    bool active = false;
    // The element's own request parameter; empty: the filter's.
    QString parameterName = {};
};

// An object store of its own for filters made in a test; the previous one comes back after.
class FilterStore {
public:
    FilterStore()
        : m_previous(MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>()))
    {
        // The initializer list has already made the new controller the default, so the stack is
        // set up on that one and not on the previous one.
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
    }
    ~FilterStore() { MZRCoreDataController::setDefaultController(m_previous); }
    FilterStore(const FilterStore&) = delete;
    FilterStore& operator=(const FilterStore&) = delete;

    // Element values are "v" plus the element's name.
    std::shared_ptr<MZRFilter> filter(const QString& name, const QString& parameterName,
                                      const std::vector<Element>& elements = {}) const
    {
        auto* context = MZRCoreDataController::defaultController().defaultManagedObjectContext();
        auto filter = MZRFilter::insertInManagedObjectContext(context);
        filter->setName(name);
        filter->setParameterName(parameterName);
        for (const Element& e : elements) {
            auto element = MZRFilterElement::insertInManagedObjectContext(context);
            element->setName(e.name);
            element->setHitsValue(e.hits);
            element->setActiveValue(e.active);
            // With the filter's parameter "cat", an element {"A"} gets the parameter "cat" and the
            // value "vA".
            element->setParameterName(e.parameterName.isEmpty() ? parameterName : e.parameterName);
            element->setParameterValue(QStringLiteral("v") + e.name);
            filter->elementsSet().addObject(element);
        }
        return filter;
    }

private:
    std::shared_ptr<MZRCoreDataController> m_previous;
};

// A side menu whose active sort option is whatever was last picked.
class TestSideMenu : public MZRSideMenuTableViewController_iPad {
public:
    std::shared_ptr<MZRSortOption> activeSortOption() const override { return m_active; }
    void activeSortOptionChanged(const QString& parameterValue) override
    {
        // The pick is stored before the base class runs, so a call to activeSortOption() from
        // there already sees it. A value that matches no option leaves the old pick in place.
        for (const auto& option : sortOptions()) {
            if (option->parameterValue() == parameterValue)
                m_active = option;
        }
        MZRSideMenuTableViewController_iPad::activeSortOptionChanged(parameterValue);
    }
    std::shared_ptr<MZRSortOption> m_active;
};

inline std::shared_ptr<MZRSortOption> sortOption(const QString& value, const QString& name)
{
    auto option = MZRSortOption::initSortOptionWithParameterValue(value);
    option->setName(name);
    return option;
}

} // namespace sidemenutest
