// The format and edition picker: its sections from the linked articles, its footnote,
// its choice and closing, and the page that loads the chosen format.
#include "ArticlePageFixture.h"

#include "MZRArticleDetailShoppingCartButtonComponentView.h"
#include "MZRArticleDetailViewControllerHelper.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRLinkedArticlesTreeNode.h"
#include "MZRLinkedArticlesViewController.h"
#include "MZRRatingBar.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <QJsonObject>

#include <optional>

#include <gtest/gtest.h>

using namespace articletest;

namespace {

QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

struct Format {
    qint64 id;
    QString medium;
    QJsonObject group; // empty: none
    QString label; // the distinguishing label
    MZRShopType shopType = MZRShopTypeBooks;
    QString reason; // with a strike price when set
};

QJsonObject group(int id, const char* title, int order)
{
    return {{"identNr", id}, {"text", title}, {"alleinstellungsMerkmalLabel", "Ausgabe"}, {"ordnungsNummer", order}};
}

std::shared_ptr<MZRShopArticle> work(qint64 currentId, const std::vector<Format>& formats)
{
    MZRShopArticleList linked;
    std::shared_ptr<MZRShopArticle> current;
    for (const Format& f : formats) {
        auto article = std::make_shared<MZRShopArticle>();
        article->setArtikelId(f.id);
        article->setMedium(f.medium);
        article->setGruppierungsMerkmal(f.group);
        article->setAlleinstellungsMerkmal(f.label);
        article->setShopType(f.shopType);
        article->setVerkaufspreis(QStringLiteral("10,00 €"));
        if (!f.reason.isNull()) {
            article->setStreichpreis(QStringLiteral("12,00 €"));
            article->setStreichpreisBegruendung(f.reason);
        }
        linked.push_back(article);
    }
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(currentId);
    article->setTitel(QStringLiteral("Das Werk"));
    article->setLinkedArticles(linked);
    return article;
}

// "title: row, row | title: row"
QString shape(const MZRLinkedArticlesTreeNode& root)
{
    QStringList sections;
    for (const auto& child : root.children()) {
        const auto section = std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(child);
        QStringList rows;
        for (const auto& row : section->children())
            rows << std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(row)->caption1();
        sections << section->caption1() + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
    }
    return sections.join(QStringLiteral(" | "));
}

TEST(FormatPickerTree, SectionsFollowTheGroupsTheirOrderAndTheCurrentArticle)
{
    const QString all = text("article_detail_collections_title");
    const QString more = text("article_detail_collections_additional_formats");
    const struct {
        const char* name;
        qint64 current;
        std::vector<Format> formats;
        bool hidesDownloads;
        QString expected;
    } cases[] = {
        {"none", 1, {}, false, all + ": "},
        {"distinct group ids only", 1, {{2, "b", group(1, "G1", 1), "x"}, {3, "a", group(2, "G2", 2), "y"}}, false,
         all + ": b, a"},
        {"one without group, none shared", 1, {{2, "A", {}, {}}, {3, "C", group(1, "G1", 1), "x"}, {4, "b", group(2, "G2", 2), "y"}},
         false, more + ": C, b, A"},
        {"shared id, only one labelled", 1, {{2, "A", group(1, "G1", 1), "x"}, {3, "B", group(1, "G1", 1), {}}}, false,
         more + ": B, A"},
        {"two groups by number", 9,
         {{2, "m", group(7, "Zwei", 2), "z1"}, {3, "m", group(7, "Zwei", 2), "z2"}, {4, "m", group(8, "Eins", 1), "e1"},
          {5, "m", group(8, "Eins", 1), "e2"}, {6, "Rest", {}, {}}},
         false, QStringLiteral("Eins: e1, e2 | Zwei: z1, z2 | ") + more + ": Rest"},
        {"current article's group first", 3,
         {{2, "m", group(7, "Zwei", 2), "z1"}, {3, "m", group(7, "Zwei", 2), "z2"}, {4, "m", group(8, "Eins", 1), "e1"},
          {5, "m", group(8, "Eins", 1), "e2"}},
         false, QStringLiteral("Zwei: z1, z2 | Eins: e1, e2")},
        {"grouped, downloads hidden, all downloads", 1,
         {{2, "m", group(7, "G", 1), "a", MZRShopTypeEBooks}, {3, "m", group(7, "G", 1), "b", MZRShopTypeEBooks}}, true,
         QString()},
        {"ungrouped, downloads hidden", 1, {{2, "m", group(7, "G", 1), "a", MZRShopTypeEBooks}}, true, all + ": "},
    };
    for (const auto& c : cases) {
        const auto article = work(c.current, c.formats);
        const auto tree = MZRLinkedArticlesViewController::linkedArticlesTree(*article, c.hidesDownloads);
        EXPECT_EQ(shape(*tree), c.expected) << c.name;
    }
}

class FormatPicker : public ArticlePageTest, public MZRLinkedArticlesViewControllerDelegate {
protected:
    void linkedArticlesViewControllerDidSelectArticle(MZRLinkedArticlesViewController&,
                                                      const std::shared_ptr<MZRShopArticle>& article) override
    {
        events << QStringLiteral("select %1").arg(article->artikelId().toString());
    }
    void linkedArticlesViewControllerdidCancel(MZRLinkedArticlesViewController&) override
    {
        events << QStringLiteral("closed");
    }
    QStringList events;
};

// Every distinct reason of the discounted rows, in table order (here labels Z to A), once:
// a " *" never points at another row's reason, whichever row was drawn last.
TEST_F(FormatPicker, TheFootnoteNamesEveryReasonOfTheTableOnce)
{
    const auto article = work(1, {{2, "b", {}, {}, MZRShopTypeBooks, QStringLiteral("Preisbindung aufgehoben")},
                                  {3, "c", {}, {}, MZRShopTypeBooks, QStringLiteral("Mängelexemplar")},
                                  {4, "a", {}, {}, MZRShopTypeBooks, QStringLiteral("Preisbindung aufgehoben")},
                                  {5, "d", {}, {}, MZRShopTypeBooks, QString()},
                                  {6, "e", {}, {}}});
    auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(article);
    picker->presentModalOnViewController(*navigation);
    window.layoutIfNeeded();
    EXPECT_EQ(picker->discountReasonLabel()->text(), QStringLiteral("Mängelexemplar\nPreisbindung aufgehoben"));
    EXPECT_FALSE(picker->discountReasonLabel()->isHidden());
}

// The head's stars keep the room of all five: the count beside them starts after the last.
TEST_F(FormatPicker, TheRatingCountStandsBesideTheStars)
{
    const auto article = fixtureArticle(1601);
    ASSERT_TRUE(article);
    auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(article);
    picker->presentModalOnViewController(*navigation);
    window.layoutIfNeeded();
    const QRectF stars = picker->ratingBar()->frame();
    ASSERT_FALSE(picker->ratingBarCountLabel()->isHidden());
    EXPECT_GE(stars.width(), picker->ratingBar()->sizeThatFits(QSizeF()).width());
    EXPECT_GT(picker->ratingBarCountLabel()->frame().left(), stars.right());
}

// A collapsed group loses its rows; opened again the current article's row is selected
// again. The choice reaches the delegate at once, the closing after the dismissal.
TEST_F(FormatPicker, GroupsCollapseAndAChoiceComesBeforeTheClosing)
{
    const auto article = work(3, {{2, "m", group(7, "Zwei", 2), "z1"}, {3, "m", group(7, "Zwei", 2), "z2"},
                                  {4, "m", group(8, "Eins", 1), "e1"}, {5, "m", group(8, "Eins", 1), "e2"}});
    auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(article);
    picker->setDelegate(this);
    picker->presentModalOnViewController(*navigation);
    window.layoutIfNeeded();
    platform::ui::TableView* table = picker->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->indexPathForSelectedRow(), (platform::ui::IndexPath{0, 1}));
    picker->sectionHeaderTapAction(0);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    picker->sectionHeaderTapAction(0);
    table->finishRowAnimation();
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->indexPathForSelectedRow(), (platform::ui::IndexPath{0, 1}));

    picker->didSelectRowAtIndexPath(*table, platform::ui::IndexPath{1, 0});
    EXPECT_EQ(events, QStringList{QStringLiteral("select 4")});
    settle();
    ASSERT_TRUE(waitFor([this] { return events.size() == 2; }));
    EXPECT_EQ(events.last(), QStringLiteral("closed"));
    EXPECT_FALSE(navigation->presentedViewController());
}

// A row's list button answered after the row went to another format (its group closed
// meanwhile, and the rows below moved up into its cells): every row's buttons show its own
// format's lists.
TEST_F(FormatPicker, AListAnswerAfterItsRowWentToAnotherFormatLeavesEveryRowRight)
{
    ASSERT_TRUE(login());
    const auto article = work(3, {{2, "m", group(7, "Zwei", 2), "z1"}, {3, "m", group(7, "Zwei", 2), "z2"},
                                  {4, "m", group(8, "Eins", 1), "e1"}, {5, "m", group(8, "Eins", 1), "e2"}});
    auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(article);
    picker->presentModalOnViewController(*navigation);
    window.layoutIfNeeded();
    platform::ui::TableView* table = picker->tableView();
    ASSERT_TRUE(table);
    const auto rowAt = [table](const platform::ui::IndexPath& indexPath) {
        return qobject_cast<MZRLinkedArticleTableViewCell*>(table->cellForRowAtIndexPath(indexPath));
    };
    auto* tapped = rowAt({0, 0}); // format 2
    ASSERT_TRUE(tapped);
    const std::string path = "/rest/de/wishlist/2/";
    backend.addFault({.path = path, .method = "PUT", .hold = true});
    picker->linkedArticleCellDidTapWishlistButton(*tapped);
    ASSERT_TRUE(waitFor([&] { return backend.openRequestsTo(path) == 1; }));
    picker->sectionHeaderTapAction(0);
    table->finishRowAnimation();
    window.layoutIfNeeded();
    ASSERT_TRUE(rowAt({1, 0}) == tapped || rowAt({1, 1}) == tapped) << "the tapped row shows another format now";
    backend.releaseHeldRequests();
    ASSERT_TRUE(waitFor([] { return MZRArticleList::defaultWishlist().contentCount() == 1; }));
    settle();
    const platform::ui::Image selected = platform::ui::Image::imageNamed(QStringLiteral("ic_merkzettel_select"));
    for (const platform::ui::IndexPath& indexPath : {platform::ui::IndexPath{1, 0}, platform::ui::IndexPath{1, 1}}) {
        auto* row = rowAt(indexPath);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->wishlistButton()->imageForState(platform::ui::Button::Normal) == selected)
            << "row " << indexPath.row() << " of the other group";
    }
}

// A table of one section shows no collapse mark and keeps its rows when its header is
// tapped; with two sections each header has its mark.
TEST_F(FormatPicker, ASingleSectionCannotCollapse)
{
    const struct {
        const char* name;
        std::vector<Format> formats;
        bool mark;
    } cases[] = {
        {"one section", {{2, "b", group(1, "G1", 1), "x"}, {3, "a", group(2, "G2", 2), "y"}}, false},
        {"two sections", {{2, "m", group(7, "G", 1), "a"}, {3, "m", group(7, "G", 1), "b"}, {4, "Rest", {}, {}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(work(2, c.formats));
        picker->presentModalOnViewController(*navigation);
        window.layoutIfNeeded();
        platform::ui::TableView* table = picker->tableView();
        std::unique_ptr<platform::ui::View> header(picker->viewForHeaderInSection(*table, 0));
        auto* groupHeader = qobject_cast<MZRLinkedArticlesGroupHeaderView*>(header.get());
        ASSERT_TRUE(groupHeader);
        EXPECT_EQ(!groupHeader->isDisclosureButtonHidden(), c.mark);
        const qsizetype rows = table->numberOfRowsInSection(0);
        picker->sectionHeaderTapAction(0);
        table->finishRowAnimation();
        EXPECT_EQ(table->numberOfRowsInSection(0), c.mark ? 0 : rows);
        navigation->dismissViewController();
        settle();
    }
}

// On the page a chosen format becomes the page's article and loads once. On a page of a
// list (a swipe page), a page of that list arriving while the format loads leaves the
// chosen format in place.
TEST_F(FormatPicker, TheChosenFormatLoadsOnThePage)
{
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    auto list = std::make_shared<MZRFetchMoreArrayCollectionViewDataSource>();
    list->setDisplayData({QVariant::fromValue(page->article())});
    page->setPageIndex(0);
    page->setDataSource(list);
    ASSERT_FALSE(page->article()->linkedArticles().empty());
    page->performAction(QStringLiteral("showFormatSelector"));
    auto* picker = qobject_cast<MZRLinkedArticlesViewController*>(page->presentedViewController());
    ASSERT_TRUE(picker);
    window.layoutIfNeeded();
    const auto node = picker->linkedArticlesRootNode();
    platform::ui::IndexPath other;
    for (qsizetype s = 0; s < qsizetype(node->children().size()) && other.length() == 0; ++s)
        for (qsizetype r = 0; r < qsizetype(node->children()[s]->children().size()); ++r) {
            const auto row = std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(node->children()[s]->children()[r]);
            if (row->article()->artikelId().toLongLong() != 1101) {
                other = platform::ui::IndexPath{s, r};
                break;
            }
        }
    ASSERT_EQ(other.length(), 2);
    const qint64 chosen = std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(node->itemAtIndexPath(other))
                              ->article()->artikelId().toLongLong();
    backend.clearRequests();
    const std::string chosenPath = "/rest/articles/" + std::to_string(chosen) + "/detail";
    backend.addFault({.path = chosenPath, .hold = true});
    picker->didSelectRowAtIndexPath(*picker->tableView(), other);
    ASSERT_TRUE(waitFor([&] { return backend.openRequestsTo(chosenPath) == 1; }));
    platform::NotificationCenter::defaultCenter().post(MZRLoadMoreFinishedNotification, list.get(), {});
    backend.releaseHeldRequests();
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->article()->artikelId().toLongLong(), chosen);
    EXPECT_TRUE(page->helper()->hasFullMetaData());
    EXPECT_EQ(detailRequests(chosen), 1u);
    EXPECT_FALSE(page->presentedViewController());
}

// The picker's rows can put a format on a list: once the picker has closed, the page's
// list buttons show the lists as they are now.
TEST_F(FormatPicker, ThePagesListButtonsFollowTheListsOnceThePickerHasClosed)
{
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    platform::ui::Button* cartButton = page->shoppingCartButtonComponentView()->shoppingCartButton();
    EXPECT_EQ(cartButton->titleForState(platform::ui::Button::Normal), text("article_button_add_to_shoppingcart"));
    page->performAction(QStringLiteral("showFormatSelector"));
    auto* picker = qobject_cast<MZRLinkedArticlesViewController*>(page->presentedViewController());
    ASSERT_TRUE(picker);
    MZRArticleList::defaultShoppingCart().addArticle(page->article());
    picker->closeAction();
    ASSERT_TRUE(waitFor([page] { return !page->presentedViewController(); }));
    settle();
    EXPECT_EQ(cartButton->titleForState(platform::ui::Button::Normal), text("article_button_contained_in_shoppingcart"));

    // A change after the closing (a row's add answered late, a login on a form presented over
    // the page, which covers it without its disappearing) shows too.
    MZRArticleList::defaultShoppingCart().removeArticle(page->article());
    EXPECT_EQ(cartButton->titleForState(platform::ui::Button::Normal), text("article_button_add_to_shoppingcart"));
}

} // namespace

// The hook that other screens open the picker through passes on whether downloads are
// left out: the local backend's work 1601 (two groups by number, its other formats with
// a download) loses only its e-book.
TEST_F(FormatPicker, TheHookLeavesOutDownloadsWhenAsked)
{
    const auto article = fixtureArticle(1601);
    ASSERT_TRUE(article);
    MZRLinkedArticlesViewController::installFormatPickerHook();
    const QString more = text("article_detail_collections_additional_formats");
    const QString groups = QStringLiteral("Buch: Gebundene Ausgabe, Taschenbuch | Hörbuch: Gekürzte Lesung, Ungekürzte Lesung | ");
    for (const bool hides : {false, true}) {
        SCOPED_TRACE(hides ? "without downloads" : "all formats");
        MZRArticleFeatureHooks::shared().presentFormatPicker(article, *navigation, hides, {});
        auto* picker = qobject_cast<MZRLinkedArticlesViewController*>(navigation->presentedViewController());
        ASSERT_TRUE(picker);
        window.layoutIfNeeded();
        EXPECT_EQ(picker->hidesDownloadContent(), hides);
        EXPECT_EQ(shape(*picker->linkedArticlesRootNode()),
                  groups + more + (hides ? QStringLiteral(": Großdruck") : QStringLiteral(": Großdruck, eBook (ePUB)")));
        EXPECT_EQ(picker->discountReasonLabel()->text(),
                  hides ? QStringLiteral("Früherer gebundener Ladenpreis")
                        : QStringLiteral("Früherer gebundener Ladenpreis\nAktionspreis bis Monatsende"));
        navigation->dismissViewController();
        settle();
    }
}

namespace {

// The line under a group's heading is half a device pixel at every scale, at its foot.
TEST(FormatPickerGroupHeader, TheSeparatorIsHalfADevicePixel)
{
    for (const double scale : {1.0, 2.0, 3.0}) {
        testsupport::ScaleScope scoped(scale);
        MZRLinkedArticlesGroupHeaderView header(QRectF(0, 0, 320, 50));
        header.layoutSubviews();
        EXPECT_EQ(header.separatorView()->frame(), QRectF(0, 50 - 0.5 / scale, 320, 0.5 / scale)) << scale;
    }
}

} // namespace

namespace {

// The footnote of the struck prices stands under the table: scrolled to its end, the last
// format's row (price, availability, buttons) is clear of it, on the phone's full screen
// and in the tablet's form sheet.
// Article 1601: three groups, five formats, a two-line footnote. Where the screen has room,
// the tablet's sheet grows to show every row above the footnote at rest; where it has not,
// the sheet stays on the screen and the last row clears the footnote scrolled to the end.
TEST_F(FormatPicker, TheFootnoteLeavesTheLastRowClear)
{
    struct Case {
        const char* name;
        platform::Device::Idiom idiom;
        QSizeF window;
        bool fitsAtRest;
        const char* picture;
    };
    const Case cases[] = {
        {"phone", platform::Device::Idiom::Phone, {375, 667}, false, "mzr-format-picker-phone.png"},
        {"tablet", platform::Device::Idiom::Pad, {768, 1024}, true, "mzr-format-picker-tablet.png"},
        {"tablet landscape", platform::Device::Idiom::Pad, {1024, 768}, true, "mzr-format-picker-tablet-landscape.png"},
        {"tablet, short window", platform::Device::Idiom::Pad, {768, 560}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::IdiomScope scoped(c.idiom);
        platform::ui::Window shown(QRectF(QPointF(), c.window));
        auto* presenter = new platform::ui::ViewController;
        shown.setRootViewController(presenter);
        shown.makeKeyAndVisible();
        shown.layoutIfNeeded();
        auto* picker = MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(fixtureArticle(1601));
        ASSERT_TRUE(picker->presentModalOnViewController(*presenter));
        shown.layoutIfNeeded();
        platform::ui::TableView* table = picker->tableView();
        ASSERT_FALSE(picker->discountReasonLabel()->isHidden());
        const QRectF sheet(picker->view()->convertPointToView(QPointF(), &shown), picker->view()->bounds().size());
        EXPECT_TRUE(QRectF(QPointF(), c.window).contains(sheet)) << sheet.top() << " " << sheet.bottom();
        const qsizetype section = table->numberOfSections() - 1;
        const platform::ui::IndexPath last{section, table->numberOfRowsInSection(section) - 1};
        const double noteTop = picker->discountReasonLabel()->convertPointToView(QPointF(), picker->view()).y();
        const auto lastRowFoot = [&]() -> std::optional<double> {
            platform::ui::TableViewCell* cell = table->cellForRowAtIndexPath(last);
            if (!cell || cell->isHidden())
                return std::nullopt;
            return cell->convertPointToView(QPointF(0, cell->bounds().height()), picker->view()).y();
        };
        if (c.fitsAtRest) {
            const std::optional<double> foot = lastRowFoot();
            ASSERT_TRUE(foot) << "the last row is out of view at rest";
            EXPECT_LE(*foot, noteTop + 0.5);
        } else {
            EXPECT_GT(table->maximumContentOffset().y(), 0);
        }
        table->setContentOffset(table->maximumContentOffset());
        shown.layoutIfNeeded();
        const std::optional<double> foot = lastRowFoot();
        ASSERT_TRUE(foot);
        EXPECT_LE(*foot, noteTop + 0.5);
        if (c.picture) {
            EXPECT_TRUE(testsupport::screenshot(&shown, testsupport::screenshotPath(QString::fromLatin1(c.picture))));
        }
        shown.setRootViewController(nullptr);
    }
}

} // namespace
