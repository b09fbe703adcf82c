#pragma once

#include "MZRBaseNavigationItemTableViewController.h"

#include "ui/AttributedString.h"

#include <QPointer>
#include <QString>

#include <functional>

inline const QString kMZRBooksellerNextBookToEditIdentifier = QStringLiteral("kMZRBooksellerNextBookToEditIdentifier");
inline const QString kMZRBooksellerReadingCopyIdentifier = QStringLiteral("kMZRBooksellerReadingCopyIdentifier");
inline const QString kMZRBooksellerReviewedBooksIdentifier = QStringLiteral("kMZRBooksellerReviewedBooksIdentifier");
inline const QString kMZRBooksellerReviewLaterIdentifier = QStringLiteral("kMZRBooksellerReviewLaterIdentifier");

// The bookseller's menu: a greeting by name, the next book to edit, and the lists of
// their reading copies, reviewed books and books to review later. It has no rows until
// the bookseller's name arrived, and fetches the name until it has it.
class MZRBooksellerMenuTableViewController : public MZRBaseNavigationItemTableViewController {
    Q_OBJECT

public:
    explicit MZRBooksellerMenuTableViewController(QObject* parent = nullptr);
    ~MZRBooksellerMenuTableViewController() override;

    // Null until the name arrived.
    const QString& booksellerName() const { return m_booksellerName; }

    // Builds the rows once; a menu with rows stays as it is.
    virtual void setUpNavigationItemsWithBooksellerName(const QString& name);
    // The greeting title and message, each with the name, in the header's two fonts.
    platform::ui::AttributedString attributetSectionTitleWithBoksellerName(const QString& name) const;
    // Whether a name request has been answered (with a name or not), and who hears it.
    bool hasAnsweredName() const { return m_nameAnswered; }
    void setNameAnsweredHandler(std::function<void()> handler) { m_nameAnsweredHandler = std::move(handler); }
    // Where the rows push their screens: the menu's own stack.
    virtual platform::ui::NavigationController* menuNavigationController() const;

    void viewWillAppear(bool animated) override;

    // The greeting's section is twice as high as the others.
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    // The row stays selected.
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    // The name request, once at a time.
    void fetchBooksellerName();

private:
    QString m_booksellerName;
    bool m_fetchingName = false;
    bool m_nameAnswered = false;
    std::function<void()> m_nameAnsweredHandler;
};
