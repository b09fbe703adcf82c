// The inspiration page's cover wheel scrolled: a carousel cell 768 x 300 (covers 114 x 180)
// with 20 covers and 10 copies, offscreen, its offset moved in 100 steps of 20 points and
// the cell drawn at each step; against a QListView in icon mode, left to right without
// wrapping, with the same 30 covers, scrolled and drawn the same way. Each iteration runs
// both, one after the other, so load on the machine hits both alike. The counters give
// both times and the wheel's over the list view's.
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRCarouselCollectionViewCell.h"
#include "MZRCoverWheelView.h"
#include "MZRShopArticle.h"

#include "ui/CarouselView.h"
#include "ui/Image.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <vector>

namespace {

constexpr int kArticles = 20;
constexpr int kSteps = 100;
constexpr double kStep = 20;
const QSize kViewSize(768, 300);
const QSizeF kCoverSize(114, 180);

// Covers as the shop sends them: twice the points, each its own colour and title.
std::vector<QImage> covers()
{
    std::vector<QImage> made;
    for (int i = 0; i < kArticles; ++i) {
        QImage cover((kCoverSize * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        cover.fill(QColor::fromHsv(i * 360 / kArticles, 160, 200));
        QPainter painter(&cover);
        painter.setPen(Qt::white);
        painter.drawText(cover.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Cover %1").arg(i + 1));
        made.push_back(cover);
    }
    return made;
}

double runWheel(const std::vector<QImage>& images, QImage& canvas)
{
    bench::Stopwatch watch;
    watch.start();
    MZRCarouselCollectionViewCell cell{QRectF(QPointF(), QSizeF(kViewSize))};
    auto items = std::make_shared<std::vector<std::shared_ptr<MZRShopArticle>>>();
    for (int i = 0; i < kArticles; ++i)
        items->push_back(MZRShopArticle::createWithArticleId(i + 1, QString(), QString(), QString()));
    MZRCoverWheelView* wheel = cell.coverWheelView();
    wheel->setItems(items);
    cell.show();
    cell.layoutIfNeeded();
    platform::ui::CarouselView* view = wheel->collectionView();
    const int copies = wheel->copiesAtEachEnd();
    for (int i = 0; i < view->itemCount(); ++i)
        view->setItemImage(i, platform::ui::Image(images[size_t((i - copies + kArticles) % kArticles)], 2.0));
    for (int step = 0; step < kSteps; ++step) {
        view->setContentOffset(view->contentOffset() + QPointF(kStep, 0));
        cell.render(&canvas);
    }
    watch.stop();
    return watch.microseconds();
}

double runListView(const std::vector<QImage>& images, QImage& canvas)
{
    bench::Stopwatch watch;
    watch.start();
    QStandardItemModel model;
    // The same 30 covers: the last five, the twenty, the first five.
    for (int i = 0; i < kArticles + 10; ++i)
        model.appendRow(new QStandardItem(QIcon(QPixmap::fromImage(images[size_t((i - 5 + kArticles) % kArticles)])), QString()));
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setFlow(QListView::LeftToRight);
    view.setWrapping(false);
    view.setMovement(QListView::Static);
    view.setIconSize(kCoverSize.toSize());
    view.setSpacing(10);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(kViewSize);
    view.setModel(&model);
    view.show();
    view.doItemsLayout();
    QScrollBar* bar = view.horizontalScrollBar();
    for (int step = 0; step < kSteps; ++step) {
        bar->setValue(bar->value() + int(kStep));
        view.render(&canvas);
    }
    watch.stop();
    return watch.microseconds();
}

void BM_CoverWheelScrollAgainstListView(benchmark::State& state)
{
    const std::vector<QImage> images = covers();
    QImage canvas(kViewSize, QImage::Format_ARGB32_Premultiplied);
    double wheel = 0;
    double plain = 0;
    for (auto _ : state) {
        wheel += runWheel(images, canvas);
        plain += runListView(images, canvas);
    }
    const double iterations = double(state.iterations());
    state.counters["wheel_ms"] = wheel / iterations / 1000.0;
    state.counters["qlistview_ms"] = plain / iterations / 1000.0;
    state.counters["wheel_per_qlistview"] = wheel / plain;
}
BENCHMARK(BM_CoverWheelScrollAgainstListView)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
