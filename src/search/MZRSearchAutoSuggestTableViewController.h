/*
 * Declares a suggestion table, its cell and the interface through which a choice is reported. The
 * owner sets a delegate and a list of results, then reloads the table itself, because storing
 * results doesn't refresh the rows. The table's callbacks read that same list for the row count,
 * the cell texts and the tapped entry.
 */
#pragma once

#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewController.h"

#include <QList>
#include <QVariantMap>

class MZRSearchAutoSuggestTableViewController;

class MZRSearchAutoSuggestTableViewControllerDelegate {
public:
    virtual ~MZRSearchAutoSuggestTableViewControllerDelegate() = default;
    // The suggestion refers to an entry in the controller's own list, so it is valid only while
    // that list is unchanged; copy it to keep it longer.
    virtual void autoSuggestTableViewControllerDidSelectSuggestion(MZRSearchAutoSuggestTableViewController& controller,
                                                                   const QVariantMap& suggestion) = 0;
};

// A suggestion: its product name over its shop line.
class MZRAutoSuggestResultCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    MZRAutoSuggestResultCell();
    platform::ui::Label* nameLabel() const { return m_nameLabel; }
    platform::ui::Label* shopLabel() const { return m_shopLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_nameLabel = nullptr;
    platform::ui::Label* m_shopLabel = nullptr;
};

// The suggestions for the text typed, in the backend's order; a tapped one goes to the
// delegate.
class MZRSearchAutoSuggestTableViewController : public platform::ui::TableViewController {
    Q_OBJECT
public:
    explicit MZRSearchAutoSuggestTableViewController(QObject* parent = nullptr);

    const QList<QVariantMap>& autoSuggestResults() const { return m_autoSuggestResults; }
    // Only stores the list. Rows already on screen keep their old texts until the table view is
    // reloaded.
    void setAutoSuggestResults(const QList<QVariantMap>& results) { m_autoSuggestResults = results; }
    MZRSearchAutoSuggestTableViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned, and null means taps are not reported. As a plain pointer it doesn't notice the
    // delegate's destruction, so clear it before the delegate goes away.
    void setDelegate(MZRSearchAutoSuggestTableViewControllerDelegate* delegate) { m_delegate = delegate; }

    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<QVariantMap> m_autoSuggestResults;
    MZRSearchAutoSuggestTableViewControllerDelegate* m_delegate = nullptr;
};
