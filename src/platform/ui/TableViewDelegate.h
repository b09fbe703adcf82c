#pragma once

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

#include <optional>

namespace platform::ui {

class TableView;
class TableViewCell;
class View;

// What a table view asks of and tells the object that follows it, besides its
// scrolling. Every call has a default; a height without an answer (nullopt) is the
// table's own.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeaderInSection(TableView& tableView, qsizetype section)
    {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooterInSection(TableView& tableView, qsizetype section)
    {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // A new view for the section's header or footer, owned by the table from then on;
    // nullptr: the section's title, if any.
    virtual View* viewForHeaderInSection(TableView& tableView, qsizetype section)
    {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual View* viewForFooterInSection(TableView& tableView, qsizetype section)
    {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual bool shouldHighlightRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    // After a tap selected the row (not for selections made by code).
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    virtual void willDisplayHeaderView(TableView& tableView, View& view, qsizetype section)
    {
        (void)tableView;
        (void)view;
        (void)section;
    }
    virtual void willDisplayFooterView(TableView& tableView, View& view, qsizetype section)
    {
        (void)tableView;
        (void)view;
        (void)section;
    }
};

} // namespace platform::ui
