/*
 * Turns one answered name request into the bookseller's menu. An appearance without a name asks
 * the backend, and a usable answer fills the navigation data source with four rows in two sections
 * and reloads the table. A tap goes from the row's identifier to its index in the identifier list,
 * and from there to the edit page or to a list screen pushed on menuNavigationController(). The
 * identifiers, the title keys and the switch over taps are matched by position alone, so they have
 * to change together.
 */
#include "MZRBooksellerMenuTableViewController.h"

#include "MZRLoadMoreFooterView.h"
#include "ui/ActivityIndicatorView.h"

#include "MZRAttributedTextLabel.h"
#include "MZRBackendService.h"
#include "MZRBooksellerEditBookViewController.h"
#include "MZRBooksellerMenuCollectionViewController.h"
#include "MZRBooksellerMenuGreetingHeaderView.h"
#include "MZRBooksellerReadingCopyCollectionViewDataSource.h"
#include "MZRBooksellerReviewStateCollectionViewDataSource.h"
#include "MZRLocalizedFormat.h"
#include "MZRViewControllerActivityIndicator.h"

#include "GVKTheming.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

constexpr quint64 kDisclosureRowType = 0;

// The rows in the order a tap looks them up.
const QStringList& rowIdentifiers()
{
    static const QStringList identifiers{kMZRBooksellerNextBookToEditIdentifier, kMZRBooksellerReadingCopyIdentifier,
                                         kMZRBooksellerReviewedBooksIdentifier, kMZRBooksellerReviewLaterIdentifier};
    return identifiers;
}

const QStringList& rowTitleKeys()
{
    // Needs one key for each identifier: the rows are built by looping over the identifiers and
    // reading the key at the same index, which would be out of range with a key missing.
    static const QStringList keys{QStringLiteral("bookseller_menu_edit_option_next_title"),
                                  QStringLiteral("bookseller_menu_edit_option_reading_copies"),
                                  QStringLiteral("bookseller_menu_edit_option_reviewed_books"),
                                  QStringLiteral("bookseller_menu_edit_option_review_later")};
    return keys;
}

} // namespace

MZRBooksellerMenuTableViewController::MZRBooksellerMenuTableViewController(QObject* parent)
    : MZRBaseNavigationItemTableViewController(TableView::Style::Grouped, parent)
{
}

MZRBooksellerMenuTableViewController::~MZRBooksellerMenuTableViewController() = default;

// Taps ask this and not navigationController(), so a subclass whose table sits in another screen's
// list can name that screen's stack.
platform::ui::NavigationController* MZRBooksellerMenuTableViewController::menuNavigationController() const
{
    return navigationController();
}

void MZRBooksellerMenuTableViewController::viewWillAppear(bool animated)
{
    MZRBaseNavigationItemTableViewController::viewWillAppear(animated);
    // The name is stored only when the rows are built, so after a failed request it is still null
    // and the next appearance asks again.
    if (!m_booksellerName.isNull())
        return;
    fetchBooksellerName();
}

void MZRBooksellerMenuTableViewController::fetchBooksellerName()
{
    // An appearance while the name is on its way asks nothing more.
    if (m_fetchingName)
        return;
    // Set before the request goes out, so even an answer delivered at once finds the flag to
    // clear.
    m_fetchingName = true;
    mzr_showActivityIndicator(*this);
    // The menu may be gone when the answer comes; the guarded pointer is null then and the answer
    // is dropped.
    QPointer<MZRBooksellerMenuTableViewController> self(this);
    // Asked whatever the stored profile says: the backend decides who is a bookseller.
    MZRBackendService::nameOfBooksellerCompletion([self](const QString& name, const platform::Error& error) {
        if (!self)
            return;
        self->m_fetchingName = false;
        // An empty name without an error counts as a failure too: no rows are built, and a later
        // appearance may ask again.
        if (!error && !name.isEmpty())
            self->setUpNavigationItemsWithBooksellerName(name);
        else
            // The user's login name is theirs: the line tells the failure only.
            MZR_LOG_ERROR(QStringLiteral("could not fetch bookseller name: %1")
                              .arg(error ? error.localizedDescription() : QStringLiteral("no name in the answer")));
        mzr_hideActivityIndicator(*self);
        // Set after a failure as well, and before the handler runs, so a screen that checks
        // hasAnsweredName() from the handler already sees true. A retry that is answered calls the
        // handler again.
        self->m_nameAnswered = true;
        if (self->m_nameAnsweredHandler)
            self->m_nameAnsweredHandler();
    });
}

void MZRBooksellerMenuTableViewController::setUpNavigationItemsWithBooksellerName(const QString& name)
{
    MZRNavigationTableViewDataSource* source = navigationDataSource();
    // With rows in place a second name is ignored and the greeting keeps the first one. Without a
    // data source the name is not stored either, so the menu still counts as having none.
    if (!source || source->hasNavigationItems())
        return;
    m_booksellerName = name;
    // The section title takes the text alone; viewForHeaderInSection builds the greeting again
    // from m_booksellerName to show it with its fonts.
    source->setTitleForSection(attributetSectionTitleWithBoksellerName(name).string(), 0);
    for (qsizetype index = 0; index < rowIdentifiers().size(); ++index) {
        // Index 0, the next book to edit, stands alone under the greeting; indexes 1 to 3 go to
        // the activities section.
        const qsizetype section = index == 0 ? 0 : 1;
        auto item = source->addNavigationItemWithTitle(platform::localizedString(rowTitleKeys().at(index)),
                                                       kDisclosureRowType, section);
        item->setIdentifier(rowIdentifiers().at(index));
    }
    source->setTitleForSection(platform::localizedString(QStringLiteral("bookseller_menu_section_last_activities")), 1);
    source->setFooterTextForSection(platform::localizedString(QStringLiteral("bookseller_menu_support_note")), 1);
    reloadData();
}

platform::ui::AttributedString
MZRBooksellerMenuTableViewController::attributetSectionTitleWithBoksellerName(const QString& name) const
{
    platform::ui::AttributedString greeting = gvk_attributedStringWithFontName(
        mzr_localizedStringWithFormat(QStringLiteral("bookseller_menu_wellcome_title_bokseller"), name),
        QStringLiteral("FSecH"));
    // The blank line between title and message belongs to this second piece, so it is set in the
    // message's font.
    greeting.append(gvk_attributedStringWithFontName(
        QStringLiteral("\n\n") + mzr_localizedStringWithFormat(QStringLiteral("bookseller_menu_wellcome_message"), name),
        QStringLiteral("FSecF")));
    return greeting;
}

std::optional<double> MZRBooksellerMenuTableViewController::heightForHeaderInSection(TableView& tableView,
                                                                                     qsizetype section)
{
    // With a sectionHeaderHeight of 40, the greeting gets 80 and the activities section 40.
    return section == 0 ? 2 * tableView.sectionHeaderHeight() : tableView.sectionHeaderHeight();
}

platform::ui::View* MZRBooksellerMenuTableViewController::viewForHeaderInSection(TableView& tableView,
                                                                                 qsizetype section)
{
    if (section != 0)
        return MZRBaseNavigationItemTableViewController::viewForHeaderInSection(tableView, section);
    auto* header = new MZRBooksellerMenuGreetingHeaderView;
    // Before the name arrives the header is handed out without a greeting; the reload after the
    // rows are built asks for it again.
    if (!m_booksellerName.isNull())
        header->textLabel()->setAttributedText(attributetSectionTitleWithBoksellerName(m_booksellerName));
    return header;
}

void MZRBooksellerMenuTableViewController::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const auto item = navigationDataSource() ? navigationDataSource()->navigationItemForIndexPath(indexPath) : nullptr;
    if (!item)
        return;
    platform::ui::NavigationController* navigation = menuNavigationController();
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> list;
    // An identifier that is not in the list gives -1 and ends in the default case, so such a row
    // opens nothing.
    switch (rowIdentifiers().indexOf(item->identifier())) {
    case 0:
        // This row names no particular book, hence the null article.
        MZRBooksellerEditBookViewController::presentBooksellerEditBookViewControllerWithArticle(nullptr, navigation);
        return;
    case 1:
        list = std::make_shared<MZRBooksellerReadingCopyCollectionViewDataSource>();
        break;
    case 2:
        // The argument picks the review state: 0 for the reviewed books, 1 for those to review
        // later.
        list = std::make_shared<MZRBooksellerReviewStateCollectionViewDataSource>(0);
        break;
    case 3:
        list = std::make_shared<MZRBooksellerReviewStateCollectionViewDataSource>(1);
        break;
    default:
        return;
    }
    // Checked before the screen is made, so none is created with nowhere to go; the list made
    // above is released with its shared pointer.
    if (!navigation)
        return;
    MZRBooksellerMenuCollectionViewController* screen = MZRBooksellerMenuCollectionViewController::controllerWithDataSource(list);
    screen->setTitle(item->title());
    navigation->pushViewController(screen, true);
}
