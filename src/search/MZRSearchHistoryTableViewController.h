#pragma once

#include "MZRBaseTableViewCell.h"

#include "ui/Label.h"
#include "ui/TableViewController.h"
#include "ui/View.h"

#include <QMarginsF>
#include <QPointer>

#include <memory>

class MZRSearchHistoryDataProvider;
class MZRSearchHistoryTableViewController;

class MZRSearchHistoryTableViewControllerDelegate {
public:
    virtual ~MZRSearchHistoryTableViewControllerDelegate() = default;
    virtual void searchHistoryTableViewControllerDidSelectBarcodeScannerButton(MZRSearchHistoryTableViewController& controller) = 0;
    virtual void searchHistoryTableViewControllerDidSelectTableEntry(MZRSearchHistoryTableViewController& controller,
                                                                     const QString& term) = 0;
    virtual void searchHistoryTableViewControllerWantsKeyboardDismissed(MZRSearchHistoryTableViewController& controller) = 0;
};

// The header of the term section: its title 15 points from the left, a hairline.
class MZRSearchHistorySectionHeaderView : public platform::ui::View {
    Q_OBJECT
public:
    MZRSearchHistorySectionHeaderView();
    platform::ui::Label* titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::View* m_separator = nullptr;
};

// The row that opens the barcode scanner.
class MZRSearchBarcodeButtonTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT
public:
    MZRSearchBarcodeButtonTableViewCell();
    void prepareWithObject(const QVariant& object) override;
};

// A stored search term.
class MZRSearchTermHistoryTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT
public:
    MZRSearchTermHistoryTableViewCell();
    void prepareWithObject(const QVariant& object) override;
};

// The list under an empty search field: the barcode row, then the last ten terms. A
// chosen term moves to the top and goes to the delegate; scrolling asks it to put the
// keyboard away.
class MZRSearchHistoryTableViewController : public platform::ui::TableViewController {
    Q_OBJECT
public:
    explicit MZRSearchHistoryTableViewController(QObject* parent = nullptr);
    ~MZRSearchHistoryTableViewController() override;

    MZRSearchHistoryTableViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRSearchHistoryTableViewControllerDelegate* delegate) { m_delegate = delegate; }
    // The process's shared provider, taken when the view loads.
    const std::shared_ptr<MZRSearchHistoryDataProvider>& dataProvider() const { return m_dataProvider; }

    void reloadData();
    void setContentInsets(const QMarginsF& insets);

    void viewWillAppear(bool animated) override;

    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

protected:
    void viewDidLoad() override;

private:
    MZRSearchHistoryTableViewControllerDelegate* m_delegate = nullptr;
    std::shared_ptr<MZRSearchHistoryDataProvider> m_dataProvider;
};
