// The article grid over a long list: the 10,000 articles of the local backend's large
// category shown by the article collection screen in grid mode on a phone, scrolled to
// the end one screen at a time and drawn at each step, against a plain QListView in icon
// mode over the same titles with a cover-sized icon, in one run. The counters give both
// times, ours over the list view's, and the most cells alive at once.
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleCoverImageView.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRShopArticleGridCollectionViewCell.h"

#include "NavigationRoutes.h"
#include "SampleBackend.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/Window.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <memory>

namespace {

constexpr MZRShopType kShopType = MZRShopTypeBooks;

// The large category's articles, mapped as the backend service maps a category page.
QVariantList largeCategoryArticles()
{
    QFile file(QString::fromStdString(samplebackend::SampleBackend::defaultDataDirectory())
               + QStringLiteral("/navigation-articles.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    const QJsonObject fixturePage = QJsonDocument::fromJson(file.readAll()).object();
    constexpr int pageSize = 500;
    QVariantList articles;
    for (int page = 1; articles.size() < samplebackend::kLargeCategoryArticleCount; ++page) {
        const QJsonObject answer = samplebackend::generatedArticlePageOfRange(
            samplebackend::kLargeCategoryFirstArticleId, samplebackend::kLargeCategoryArticleCount, page, pageSize,
            fixturePage, QStringLiteral("http://127.0.0.1:0"));
        const MZRShopArticleList mapped =
            MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(answer.value(QStringLiteral("artikelliste")).toArray());
        if (mapped.empty())
            qFatal("page %d of the large category is empty", page);
        for (const auto& article : mapped)
            articles.append(QVariant::fromValue(article));
    }
    return articles;
}

// Everything is there: no page is ever asked for.
class LoadedArticles : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    explicit LoadedArticles(const QVariantList& articles) { setDisplayData(articles); }
    bool isMoreDataAvailable() const override { return false; }
};

// The screen with grid cells that never load covers, so every cell shows its placeholder.
class PlaceholderGridScreen : public MZRShopArticleCollectionViewController {
public:
    using MZRShopArticleCollectionViewController::MZRShopArticleCollectionViewController;

    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override
    {
        MZRShopArticleCellClass cellClass = defaultCellClassForLayoutMode(mode);
        if (mode == 0) {
            cellClass.make = [](MZRShopType shopType) -> MZRShopArticleCollectionViewCell* {
                auto* cell = new MZRShopArticleGridCollectionViewCell(shopType);
                cell->articleView()->coverImageView()->setShouldLoadCoverFromNetwork(false);
                return cell;
            };
        }
        return cellClass;
    }
};

struct GridRun {
    double microseconds = 0;
    int steps = 0;
    int mostLiveCells = 0;
    int madeCells = 0;
    QSizeF itemSize;
};

// Shows the screen in a phone window, fills it, then scrolls to the end one screen
// height at a time, laying out and drawing the list at each step.
GridRun runGrid(const QVariantList& articles, QImage& canvas)
{
    GridRun run;
    bench::Stopwatch watch;
    watch.start();
    auto dataSource = std::make_shared<LoadedArticles>(articles);
    auto* screen = new PlaceholderGridScreen(dataSource, kShopType);
    screen->setExclusiveLayoutMode(true);
    screen->setLayoutMode(0);
    auto window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), platform::Device::screenSize()));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    platform::ui::CollectionView* collection = screen->collectionView();
    const double maximum = collection->maximumContentOffset().y();
    const double step = collection->bounds().height();
    for (double y = collection->contentOffset().y();; y = std::min(y + step, maximum)) {
        collection->setContentOffset(QPointF(collection->contentOffset().x(), y));
        collection->layoutIfNeeded();
        collection->render(&canvas);
        run.mostLiveCells = std::max(run.mostLiveCells, bench::liveCells(*collection));
        ++run.steps;
        if (y >= maximum)
            break;
    }
    watch.stop();
    run.microseconds = watch.microseconds();
    run.madeCells = collection->numberOfCreatedViews();
    if (const auto attributes = collection->layoutAttributesForItemAtIndexPath(platform::ui::IndexPath{0, 0}))
        run.itemSize = attributes->frame.size();
    window.reset();
    return run;
}

// The same titles in a QListView of icons at the grid's item size.
double runListView(QStandardItemModel& model, const QSizeF& itemSize, const QSizeF& coverSize, QImage& canvas,
                   int& steps)
{
    bench::Stopwatch watch;
    watch.start();
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setMovement(QListView::Static);
    view.setResizeMode(QListView::Adjust);
    view.setUniformItemSizes(true);
    view.setWordWrap(true);
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolled by code, as the grid: a scroll bar would take a column's room.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setIconSize(coverSize.toSize());
    // One point narrower: the list view wraps a row that would end exactly at its edge.
    view.setGridSize(QSize(int(itemSize.width()) - 1, int(itemSize.height())));
    view.resize(platform::Device::screenSize().toSize());
    view.setModel(&model);
    view.show();
    view.doItemsLayout();
    QScrollBar* bar = view.verticalScrollBar();
    const int step = view.viewport()->height();
    steps = 0;
    for (int y = 0;; y = std::min(y + step, bar->maximum())) {
        bar->setValue(y);
        view.render(&canvas);
        ++steps;
        if (y >= bar->maximum())
            break;
    }
    watch.stop();
    return watch.microseconds();
}

void BM_ArticleGridScrollAgainstListView(benchmark::State& state)
{
    const QVariantList articles = largeCategoryArticles();
    const auto layoutInfo = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(kShopType);
    const QSizeF coverSize = layoutInfo->gridCellContentSize();
    QPixmap cover(coverSize.toSize());
    cover.fill(QColor(0xdd, 0xdd, 0xdd));
    QStandardItemModel model;
    for (const QVariant& article : articles)
        model.appendRow(new QStandardItem(QIcon(cover), article.value<std::shared_ptr<MZRShopArticle>>()->titel()));

    QImage canvas(platform::Device::screenSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    double grid = 0;
    double list = 0;
    GridRun last;
    int listSteps = 0;
    for (auto _ : state) {
        last = runGrid(articles, canvas);
        grid += last.microseconds;
        list += runListView(model, last.itemSize, coverSize, canvas, listSteps);
    }
    const double iterations = double(state.iterations());
    state.counters["grid_ms"] = grid / iterations / 1000.0;
    state.counters["qlistview_ms"] = list / iterations / 1000.0;
    state.counters["grid_per_qlistview"] = grid / list;
    state.counters["most_live_cells"] = last.mostLiveCells;
    state.counters["cells_made"] = last.madeCells;
    state.counters["grid_steps"] = last.steps;
    state.counters["qlistview_steps"] = listSteps;
}
BENCHMARK(BM_ArticleGridScrollAgainstListView)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
