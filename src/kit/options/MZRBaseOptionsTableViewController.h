#pragma once

#include "foundation/OrderedDictionary.h"
#include "ui/TableViewController.h"

#include <QMetaObject>

#include <functional>

// The base of every option list: rows of 44 points, a height made for `maxLines` rows,
// a cancel cross and an empty back item in the options bar's look, and the close of the
// sheet that shows it.
class MZRBaseOptionsTableViewController : public platform::ui::TableViewController {
    Q_OBJECT

public:
    // Key → display title, in row order.
    using Options = platform::OrderedDictionary<QString, QString>;

    static constexpr double kRowHeight = 44;
    // Room below the last row.
    static constexpr double kBottomSpace = 20;
    // Width of the preferred size once the content size is known (in a popover).
    static constexpr double kPopoverWidth = 320;

    MZRBaseOptionsTableViewController(const Options& options, qsizetype minLines, qsizetype maxLines,
                                      QObject* parent = nullptr);

    const Options& options() const { return m_options; }
    void setOptions(const Options& options) { m_options = options; }
    // Handed on by the two-level list to its second level; no size rule reads it.
    qsizetype minLines() const { return m_minLines; }
    qsizetype maxLines() const { return m_maxLines; }
    // Whether the list's sheet is up; the options controller keeps it.
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    // Run by the options controller after the sheet is gone.
    std::function<void()> completionBlock() const { return m_completionBlock; }
    void setCompletionBlock(std::function<void()> block) { m_completionBlock = std::move(block); }
    // Seconds between a close request and the dismissal.
    double closeDelay() const { return m_closeDelay; }
    void setCloseDelay(double seconds) { m_closeDelay = seconds; }
    bool addedContentSizeObserver() const { return m_contentSizeConnection; }

    // n rows and the room below them.
    double heightForNumberOfLines(qsizetype lines) const;
    virtual double heightForCurrentContent() const;

    // Close the sheet around the list after closeDelay.
    void close();
    void closeWithCompletion(std::function<void()> completion);
    // The cross: closes at once.
    void cancelPressed();

    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The size a popover gives the list, before the table knows its content size.
    virtual void updatePreferredContentSizeOnAppearing() {}

private:
    Options m_options;
    qsizetype m_minLines = 0;
    qsizetype m_maxLines = 0;
    bool m_open = false;
    std::function<void()> m_completionBlock;
    double m_closeDelay = 0;
    QMetaObject::Connection m_contentSizeConnection;
};
