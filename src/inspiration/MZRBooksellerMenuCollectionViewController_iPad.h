#pragma once

#include "MZRBooksellerMenuCollectionViewController.h"
#include "MZRBooksellerMenuHeaderTableViewController_iPad.h"

#include <QPointer>

#include <functional>
#include <memory>

class MZRBooksellerCollectionViewDataSource_iPad;

namespace platform {
struct Notification;
}

// The bookseller's tab on the tablet as one page: the menu (greeting, next book, a
// segmented row) heads one list of books, which the segments switch; the support note
// stays in a bar above the tab bar. Every appearance reloads the list shown.
class MZRBooksellerMenuCollectionViewController_iPad : public MZRBooksellerMenuCollectionViewController,
                                                       public MZRBooksellerMenuHeaderTableViewControllerDelegate_iPad {
    Q_OBJECT

public:
    explicit MZRBooksellerMenuCollectionViewController_iPad(QObject* parent = nullptr);
    ~MZRBooksellerMenuCollectionViewController_iPad() override;

    // The page uses its own data source whatever it is given.
    static MZRBooksellerMenuCollectionViewController_iPad*
    controllerWithDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource);

    const std::shared_ptr<MZRBooksellerCollectionViewDataSource_iPad>& pageDataSource() const { return m_pageDataSource; }
    // Made when the view loads.
    MZRBooksellerMenuHeaderTableViewController_iPad* headerTableViewController() const { return m_headerTableViewController; }
    // Made when the view loads.
    platform::ui::View* pageFooterView() const { return m_pageFooterView; }

    // Once the menu's name request and the first list have been answered.
    bool hasFirstContent() const
    {
        return m_listAnswered && m_headerTableViewController && m_headerTableViewController->hasAnsweredName();
    }
    void setFirstContentHandler(std::function<void()> handler) { m_firstContentHandler = std::move(handler); }

    // Drops the list shown and loads the segment's list.
    void reloadDataforSegment(qint64 segment);

    void headerViewController(MZRBooksellerMenuHeaderTableViewController_iPad& controller, qint64 didSelectSegment) override;
    // The header grows with the menu's rows.
    void tableViewControllerDidReloadData(MZRBaseTableViewController& controller) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    // The support note's bar covers the list's foot: the last books scroll up above it.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

private:
    void setUpPageFooter();
    void placePageFooter();
    void updateHeaderSize();
    void loadMoreFinished(const platform::Notification& notification);

    std::shared_ptr<MZRBooksellerCollectionViewDataSource_iPad> m_pageDataSource;
    QPointer<MZRBooksellerMenuHeaderTableViewController_iPad> m_headerTableViewController;
    QPointer<platform::ui::View> m_pageFooterView;
    double m_headerHeight = 0;
    bool m_listAnswered = false;
    std::function<void()> m_firstContentHandler;
    void reportFirstContent();
};
