#pragma once

#include "MZRBaseOptionsTableViewController.h"

#include <QHash>
#include <QSet>

#include <functional>

// One list of options: checkmarks for single or multiple choice, or disclosure arrows
// for a list whose rows lead on. It runs as the content of an option sheet, in a
// popover, or pushed as the second level of a two-level list.
class MZRSimpleOptionsTableViewController : public MZRBaseOptionsTableViewController {
    Q_OBJECT

public:
    using OptionsChangedBlock = std::function<void(const QSet<QString>& selectedOptions)>;
    // Makes the header row that shows the title; the list frames it.
    using HeaderViewMaker = std::function<platform::ui::View*(const QString& title)>;

    // Selected keys that are not among the options mark no row.
    MZRSimpleOptionsTableViewController(const Options& options, const QSet<QString>& selectedOptions,
                                        const QHash<QString, QString>& detailTexts, qsizetype minLines,
                                        qsizetype maxLines, QObject* parent = nullptr);

    // Called after every choice with the selected keys.
    OptionsChangedBlock optionsChangedBlock() const { return m_optionsChangedBlock; }
    void setOptionsChangedBlock(OptionsChangedBlock block) { m_optionsChangedBlock = std::move(block); }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    // The content of a sheet, closed after a single choice; NO: popped at once instead.
    bool isModal() const { return m_modal; }
    void setModal(bool modal) { m_modal = modal; }
    // In a popover the list never closes itself.
    bool isInPopover() const { return m_inPopover; }
    void setInPopover(bool inPopover) { m_inPopover = inPopover; }
    // Rows show a disclosure arrow instead of checkmarks.
    bool navigationMode() const { return m_navigationMode; }
    void setNavigationMode(bool navigationMode) { m_navigationMode = navigationMode; }
    const QSet<qsizetype>& checkedRows() const { return m_checkedRows; }
    const QHash<QString, QString>& detailTexts() const { return m_detailTexts; }
    // The list's own title (not the screen's), shown as a header row when set.
    QString headerTitle() const { return m_headerTitle; }
    void setHeaderTitle(const QString& title) { m_headerTitle = title; }
    // Who shows the list picks its header row's look (the side menu its section header);
    // without a maker the table's plain header shows the title.
    void setHeaderViewMaker(HeaderViewMaker maker) { m_headerViewMaker = std::move(maker); }

    // One more row for the header row when there is a title.
    double heightForCurrentContent() const override;
    QSet<QString> currentSelectedOptions() const;
    // Leaves the list after a single choice as fits its setting.
    void closeModalOrPop();
    void configureCell(platform::ui::TableViewCell& cell, const platform::ui::IndexPath& indexPath);

    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;

protected:
    void viewDidLoad() override;
    void updatePreferredContentSizeOnAppearing() override;

private:
    OptionsChangedBlock m_optionsChangedBlock;
    bool m_allowsMultipleSelection = false;
    bool m_modal = true;
    bool m_inPopover = false;
    bool m_navigationMode = false;
    QSet<qsizetype> m_checkedRows;
    QHash<QString, QString> m_detailTexts;
    QString m_headerTitle;
    HeaderViewMaker m_headerViewMaker;
};
