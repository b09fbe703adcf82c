/*
 * Puts one of three sets of sample views into a full-size scroll view, with the Kind given at
 * construction deciding which. viewDidLoad passes a running y by reference to the matching add
 * method, which lays its rows below it and moves it on, so the last value yields the content
 * height. Headers and teasers are complete when viewDidLoad returns. Bookseller cells are placed
 * first and filled later, when the backend's answer reaches articlesArrived. m_loading covers that
 * wait, and firstLoadDidFinish reports its end.
 */
#include "MZRInspirationSampleCells.h"

#include "GVKTheming.h"
#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRBooksellerCellView.h"
#include "MZRBooksellerCollectionViewCell.h"
#include "MZRInspirationBooksellerFavoriteSectionHeaderView.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRMorvinNextTeaserCollectionViewCell.h"
#include "MZRReviewer.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRShopArticle.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/SearchBar.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <iterator>

using platform::ui::Label;
using platform::ui::View;

namespace {

// Horizontal spacing: the distance to both screen edges and between columns of cells. It also
// serves as the space above the first row.
constexpr double kMargin = 10.0;
// Vertical spacing added after a row, including the last one.
constexpr double kGap = 12.0;

// Books of the local backend, one cell each.
const QStringList kArticleIds{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
                              QStringLiteral("1004"), QStringLiteral("1005"), QStringLiteral("1006"),
                              QStringLiteral("1007")};

// One made-up review, matched to an article by its index in kReviews and not by an id. The name
// holds UTF-8 and has to be decoded as such; the picture names are plain ASCII, and an empty one
// is a reviewer without a portrait.
struct SampleReview {
    qint64 reviewerId;
    const char* name;
    const char* picture;
    int stars;
};

// The last article has no review.
const SampleReview kReviews[] = {
    {77, "Petra Sommerfeld", "petra-sommerfeld.jpg", 5},
    {78, "Jonas Brandt", "jonas-brandt.jpg", 4},
    {79, "Dr. Annemarie Wilhelmine von Hohenstein-Grünberg", "annemarie-hohenstein.jpg", 3},
    {80, "Lena Vogt", "", 1},
    {81, "Tobias Kern", "tobias-kern.jpg", 0},
    {77, "Petra Sommerfeld", "petra-sommerfeld.jpg", 2},
};

// Returns the label without a frame or a parent view; the caller has to set the one and add it to
// the other.
Label* heading(const QString& text)
{
    auto* label = new Label;
    setFontClass(*label, QStringLiteral("FH3"));
    label->setText(text);
    return label;
}

// Returns a shared, still changeable module, so a caller can add sub elements or an image before a
// header is prepared with it.
std::shared_ptr<MZRInspirationModule> module(quint64 type, const QString& identifier, const QString& title)
{
    auto made = std::make_shared<MZRInspirationModule>();
    made->setType(type);
    made->setIdentifier(identifier);
    made->setTitle(title);
    return made;
}

} // namespace

// The kind is baked into each factory, which captures nothing and builds a new controller without
// a parent on every call. The names are what `--screen` is matched against, so renaming one
// changes the command line.
void MZRInspirationSampleCells::registerScreens()
{
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleBooksellerCells"),
                                            []() { return new MZRInspirationSampleCells(Kind::BooksellerCells); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleHeaders"),
                                            []() { return new MZRInspirationSampleCells(Kind::Headers); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleTeaser"),
                                            []() { return new MZRInspirationSampleCells(Kind::Teaser); });
}

MZRInspirationSampleCells::MZRInspirationSampleCells(Kind kind, QObject* parent)
    : MZRBaseViewController(parent)
    , m_kind(kind)
{
    setTitle(kind == Kind::BooksellerCells ? QStringLiteral("Bookseller cells")
                                           : kind == Kind::Headers ? QStringLiteral("Section headers")
                                                                   : QStringLiteral("Linked-works teaser"));
}

MZRInspirationSampleCells::~MZRInspirationSampleCells() = default;

// The rows are laid out once, from the width measured here. The scroll view follows later size
// changes through its mask, while the frames inside keep the values computed in this pass.
void MZRInspirationSampleCells::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    m_scrollView = new platform::ui::ScrollView(bounds);
    m_scrollView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setBackgroundColorName(*m_scrollView, QStringLiteral("CBg1"));
    view()->addSubview(m_scrollView);

    // The top of the next free row, handed from helper to helper by reference.
    double y = kMargin;
    switch (m_kind) {
    case Kind::BooksellerCells:
        addBooksellerCells(y, bounds.width());
        break;
    case Kind::Headers:
        addHeaders(y, bounds.width());
        break;
    case Kind::Teaser:
        addTeasers(y, bounds.width());
        break;
    }
    // Has to come after the switch, when y is final. y already includes the gap below the last
    // row, so the content ends 12 + 10 = 22 points under it.
    m_scrollView->setContentSize(QSizeF(bounds.width(), y + kMargin));
}

// Places the empty cells at once and asks for their articles afterwards. m_cells ends up in the
// order of kArticleIds, which is what articlesArrived relies on to find the cell for an answer.
void MZRInspirationSampleCells::addBooksellerCells(double& y, double width)
{
    auto* title = heading(QStringLiteral("0 to 5 stars, a long name, no review"));
    title->setFrame(QRectF(kMargin, y, width - 2 * kMargin, 20));
    m_scrollView->addSubview(title);
    y += 20 + kGap;

    const QSizeF cell = MZRBooksellerCollectionViewCell::defaultCellSize();
    // n columns need n cell widths and n + 1 margins, hence one margin comes off the width before
    // dividing. With a width of 375 and cells 170 wide, 365 / 180 gives 2. A cell wider than the
    // screen would give 0, and the divisions by columns below would fail, so at least one column
    // stays.
    const int columns = std::max(1, int((width - kMargin) / (cell.width() + kMargin)));
    for (int index = 0; index < kArticleIds.size(); ++index) {
        auto* shown = new MZRBooksellerCollectionViewCell;
        m_scrollView->addSubview(shown);
        // Fills row by row: with two columns, index 5 lands in row 2, column 1, both counted from
        // 0.
        const int row = index / columns;
        const int column = index % columns;
        // y stays at the top of the grid during the loop and is moved past the whole grid
        // afterwards, so the row offset is always taken from the same origin.
        shown->placeInLayoutFrame(QRectF(kMargin + column * (cell.width() + kMargin), y + row * (cell.height() + kGap),
                                         cell.width(), cell.height()));
        m_cells.push_back(shown);
    }
    // The division must be done in double for a part-filled row to count: 7 cells in 2 columns are
    // 3.5, rounded up to 4 rows. Integer division would give 3, and the last cell would stick out
    // of the content.
    const int rows = int(std::ceil(double(kArticleIds.size()) / columns));
    y += rows * (cell.height() + kGap);

    // Raised before the request goes out. Set afterwards, it would overwrite the reset in
    // articlesArrived if the answer came back within the call, and the screen would count as
    // loading for good.
    m_loading = true;
    // The answer may arrive after the screen is gone; the guarded pointer is null by then and the
    // answer is dropped.
    QPointer<MZRInspirationSampleCells> self(this);
    MZRBackendService::listMetaDataOfArticlesWithIDs(
        kArticleIds, [self](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error&) {
            // The error is not looked at: an answer with an empty list goes the same way, leaves
            // the cells unfilled and still ends the loading state.
            if (self)
                self->articlesArrived(articles);
        });
}

// Joins cells, articles and reviews purely by position, so the order of the answer decides which
// book carries which review. The loop stops at the shorter list: five articles fill cells 0 to 4
// and leave 5 and 6 as they were placed.
void MZRInspirationSampleCells::articlesArrived(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    for (std::size_t index = 0; index < m_cells.size() && index < articles.size(); ++index) {
        const auto& article = articles[index];
        // There are fewer reviews than ids, so this bound keeps index 6 from reading past the
        // array. That article keeps whatever reviews it came with.
        if (index < std::size(kReviews)) {
            const SampleReview& sample = kReviews[index];
            auto reviewer = std::make_shared<MZRReviewer>();
            reviewer->setReviewerId(sample.reviewerId);
            reviewer->setName(QString::fromUtf8(sample.name));
            reviewer->setProfilImageUrl(QString::fromLatin1(sample.picture));
            auto review = std::make_shared<MZRArticleReview>();
            review->setReviewer(reviewer);
            review->setRating(sample.stars);
            // The day is derived from the index, 12 for the first review up to 17 for the sixth,
            // so the cells look the same on every run. A longer kReviews must keep the sum within
            // the month, or the date becomes invalid.
            review->setDate(QDateTime(QDate(2026, 3, 12 + int(index)), QTime(10, 0)));
            // Replaces the article's reviews with this single one. It has to happen before the
            // cell is prepared below, which reads the article.
            article->setReviews({review});
        }
        m_cells[index]->prepareWithObject(QVariant::fromValue(article));
        // The cell got its frame before it had any content, so a new layout pass is asked for now
        // that it has some.
        m_cells[index]->setNeedsLayout();
    }
    // Cleared before the report, so that whoever reacts to it and asks isLoadingFirstContent gets
    // false.
    m_loading = false;
    firstLoadDidFinish();
}

// Shows plain section headers, then the articles header, then the bookseller headers, each under a
// caption saying which look to expect. Nothing is loaded, so m_loading stays false.
void MZRInspirationSampleCells::addHeaders(double& y, double width)
{
    // Sets a caption and, 4 points below it, the header over the full width. The header must
    // already hold its module, because its height is measured here. From y = 10 the header starts
    // at 32; if it is 50 high, the next caption starts at 94.
    const auto place = [&](MZRInspirationSectionHeaderView* header, const QString& caption) {
        auto* label = heading(caption);
        label->setFrame(QRectF(kMargin, y, width - 2 * kMargin, 18));
        m_scrollView->addSubview(label);
        y += 18 + 4;
        // The default height is a lower bound: a header that needs less still gets it, one that
        // needs more grows.
        const double height = std::max(header->heightThatFits(width), MZRInspirationSectionHeaderView::kDefaultHeight);
        header->setFrame(QRectF(0, y, width, height));
        m_scrollView->addSubview(header);
        y += height + kGap;
    };
    // Type and identifier are varied separately: the two group headers share a type and differ in
    // identifier, as do the first and the last entry. Changing an identifier can therefore change
    // the look its caption promises.
    const struct {
        quint64 type;
        QString identifier, title, caption;
    } plain[] = {
        {MZRInspirationModuleTypeTitleOnly, QStringLiteral("modul_bestseller"), QStringLiteral("Bestseller"),
         QStringLiteral("Default look")},
        {MZRInspirationModuleTypeCategoryCollection, QStringLiteral("category_collection"), QStringLiteral("Kategorien"),
         QStringLiteral("Category collection: no button")},
        {MZRInspirationModuleTypeGroupHeader, QStringLiteral("group_bookseller"), QStringLiteral("Unsere Buchhändler"),
         QStringLiteral("Group header of booksellers: reviews-group look")},
        {MZRInspirationModuleTypeGroupHeader, QStringLiteral("group_categories"), QStringLiteral("Meine Kategorien"),
         QStringLiteral("Other group header: default look, no button")},
        {MZRInspirationModuleTypeTitleOnly, QStringLiteral("modul_favorite_search"), QStringLiteral("Meine Suche"),
         QStringLiteral("Favourites: clear")},
    };
    for (const auto& entry : plain) {
        auto* header = MZRInspirationSectionHeaderView::headerView();
        // Reset first, then the module, then place(), which measures the filled header.
        header->prepareForReuse();
        header->prepareWithModule(module(entry.type, entry.identifier, entry.title));
        place(header, entry.caption);
    }
    // The articles module shows its first category's title, with a picture.
    {
        // The module's own title differs from its sub element's, so the picture shows which of the
        // two the header took.
        auto articles = module(MZRInspirationModuleTypeArticles, QStringLiteral("modul_articles"), QStringLiteral("Neu"));
        auto element = std::make_shared<MZRInspirationModuleSubElement>();
        element->setTitle(QStringLiteral("Krimis & Thriller"));
        articles->setSubElements({element});
        articles->setImage(QStringLiteral("favicon"));
        auto* header = MZRInspirationSectionHeaderView::headerView();
        header->prepareForReuse();
        header->prepareWithModule(articles);
        place(header, QStringLiteral("Articles: first category's title, with a picture"));
    }

    // Builds a reviews module. An empty name leaves it without a reviewer, which is the case of
    // several booksellers; otherwise a reviewer with the same id is attached.
    const auto reviews = [](const QString& reviewerId, const QString& name, const QString& picture) {
        auto made = std::make_shared<MZRInspirationModuleReviews>();
        made->setType(MZRInspirationModuleTypeReviews);
        made->setTitle(QStringLiteral("Tipps aus der Filiale"));
        made->setReviewerId(reviewerId);
        if (!name.isEmpty()) {
            auto reviewer = std::make_shared<MZRReviewer>();
            // The module keeps the id as text, the reviewer as a number: "77" becomes 77. Text
            // that is not a number would become 0.
            reviewer->setReviewerId(reviewerId.toLongLong());
            reviewer->setName(name);
            reviewer->setProfilImageUrl(picture);
            made->setReviewer(reviewer);
        }
        return made;
    };
    const struct {
        std::shared_ptr<MZRInspirationModuleReviews> module;
        QString caption;
    } booksellers[] = {
        {reviews({}, {}, {}), QStringLiteral("Bookseller header, several booksellers: mixed")},
        {reviews(QStringLiteral("77"), QStringLiteral("Petra Sommerfeld"), QStringLiteral("petra-sommerfeld.jpg")),
         QStringLiteral("Bookseller header, one bookseller: round portrait")},
        {reviews(QStringLiteral("80"), QStringLiteral("Lena Vogt"), {}),
         QStringLiteral("Bookseller without portrait: no picture")},
    };
    for (const auto& entry : booksellers) {
        auto* header = MZRInspirationBooksellerFavoriteSectionHeaderView::headerView();
        header->prepareForReuse();
        header->prepareWithModule(entry.module);
        // place() takes the plain section header type, so the bookseller header is measured and
        // stacked by the same rules.
        place(header, entry.caption);
    }
}

// Stacks the collapsed teaser above the expanded one, in the order of the list in the loop.
void MZRInspirationSampleCells::addTeasers(double& y, double width)
{
    for (bool collapsed : {true, false}) {
        auto* label = heading(collapsed ? QStringLiteral("Collapsed") : QStringLiteral("Expanded"));
        label->setFrame(QRectF(kMargin, y, width - 2 * kMargin, 18));
        m_scrollView->addSubview(label);
        y += 18 + 4;
        // The height and the collapsed flag are given to the cell separately, so both have to
        // follow from the same value.
        const double height = collapsed ? MZRMorvinNextTeaserCollectionViewCell::kCollapsedHeight
                                        : MZRMorvinNextTeaserCollectionViewCell::kExpandedHeight;
        auto* cell = new MZRMorvinNextTeaserCollectionViewCell(QRectF(0, y, width, height));
        cell->setCollapsed(collapsed);
        // A search text is set in the expanded teaser alone; the collapsed one has an empty field.
        cell->searchBar()->setText(collapsed ? QString() : QStringLiteral("Sommer"));
        m_scrollView->addSubview(cell);
        y += height + kGap;
    }
}
