/*
 * Fills the side menu with fixed sample data and remembers the chosen sort order. The constructor
 * sets sort options, filters, subcategories, the article total and the open sections, so the menu
 * has its data before it is first shown. Filters and their elements are inserted into the default
 * object context, while the sort order lives in a member that activeSortOptionChanged writes and
 * activeSortOption looks up.
 */
#include "MZRKitSampleSideMenuTable.h"

#include "MZRCoreDataController.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRSortOption.h"

namespace {

std::shared_ptr<MZRSortOption> sortOption(const QString& value, const QString& name)
{
    auto option = MZRSortOption::initSortOptionWithParameterValue(value);
    option->setName(name);
    return option;
}

// Name, parameter, then value names with their hits; the first value with hits 0 is chosen.
std::vector<std::shared_ptr<MZRFilter>> sampleFilters()
{
    // Filters can exist only inside a context. Without one the menu gets an empty filter list and
    // keeps its other sample data.
    auto* context = MZRCoreDataController::defaultController().defaultManagedObjectContext();
    if (!context)
        return {};
    // The last field is the index of the active value, and -1 stands for none.
    const struct {
        QString name, parameter;
        QList<std::pair<QString, qint32>> values;
        int chosen;
    } groups[] = {
        {QStringLiteral("Format"), QStringLiteral("FORMAT"),
         {{QStringLiteral("Taschenbuch"), 120}, {QStringLiteral("Gebunden"), 48}, {QStringLiteral("E-Book"), 0}},
         0},
        {QStringLiteral("Sprache"), QStringLiteral("SPRACHE"),
         {{QStringLiteral("Deutsch"), 150}, {QStringLiteral("Englisch"), 18}},
         -1},
        {QStringLiteral("Preis"), QStringLiteral("P2"),
         {{QStringLiteral("bis 10 EUR"), 70}, {QStringLiteral("10 bis 20 EUR"), 60}},
         -1},
    };
    std::vector<std::shared_ptr<MZRFilter>> filters;
    for (const auto& group : groups) {
        auto filter = MZRFilter::insertInManagedObjectContext(context);
        filter->setName(group.name);
        filter->setParameterName(group.parameter);
        for (qsizetype i = 0; i < group.values.size(); ++i) {
            auto element = MZRFilterElement::insertInManagedObjectContext(context);
            element->setName(group.values[i].first);
            element->setHitsValue(group.values[i].second);
            // In the first group chosen is 0, so "Taschenbuch" becomes active and the other two do
            // not. An index never equals -1, so the other groups start with nothing active.
            element->setActiveValue(i == group.chosen);
            // The price group's request parameter differs from the group's own name.
            element->setParameterName(group.parameter == QStringLiteral("P2") ? QStringLiteral("PREIS") : group.parameter);
            // The request value is the position in the group, not the name: "Englisch" is sent as
            // "1". Reordering the values above changes what they stand for.
            element->setParameterValue(QString::number(i));
            filter->elementsSet().addObject(element);
        }
        filters.push_back(filter);
    }
    return filters;
}

} // namespace

MZRKitSampleSideMenuTable::MZRKitSampleSideMenuTable(QObject* parent)
    : MZRSideMenuTableViewController_iPad(platform::ui::TableView::Style::Plain, parent)
{
    setSortOptions({sortOption(QStringLiteral("relevance"), QStringLiteral("Relevanz")),
                    sortOption(QStringLiteral("price"), QStringLiteral("Preis")),
                    sortOption(QStringLiteral("date"), QStringLiteral("Erscheinungsdatum"))});
    setFilters(sampleFilters());
    setSubcategories({QStringLiteral("Krimis & Thriller"), QStringLiteral("Romane"), QStringLiteral("Fantasy"),
                      QStringLiteral("Lyrik"), QStringLiteral("Sachbuch")});
    // Matches the sample hits: 120 + 48 in the first group and 150 + 18 in the second both give
    // 168.
    setTotalNumberOfArticles(168);
    setSectionExpandedStates({{FilterSection, true}, {SubcategorySection, true}});
}

std::shared_ptr<MZRSortOption> MZRKitSampleSideMenuTable::activeSortOption() const
{
    // The match is on the parameter value, not the displayed name. The initial "relevance" finds
    // the first option; a value that no option carries gives null, so callers must be ready for
    // that.
    for (const auto& option : sortOptions()) {
        if (option->parameterValue() == m_sortOrder)
            return option;
    }
    return nullptr;
}

void MZRKitSampleSideMenuTable::activeSortOptionChanged(const QString& parameterValue)
{
    // Stored before the base class runs, so that a call to activeSortOption from there on already
    // finds the new choice.
    m_sortOrder = parameterValue;
    MZRSideMenuTableViewController_iPad::activeSortOptionChanged(parameterValue);
}
