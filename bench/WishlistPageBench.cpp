// The wish list page, logged out, with 100 books in list layout and a selected store, so
// every book row drawn asks its availability: from the page's appearance to its first
// drawn frame, then scrolled to the end one screen at a time and back, drawn at each step;
// against a QListView (list mode, uniform sizes) over a QStandardItemModel of the same
// titles with a cover-sized icon, shown and scrolled the same way. A third list view draws
// what our rows draw here (background, the cover's stand-in with its turned text, title,
// price, availability with its dot, the remove button's title, the bottom line) with one
// painter in its delegate, in rows of our rows' height and a viewport of our list's size:
// the cheapest drawing of the same content, to tell what the content costs from what our
// views cost. A fourth list shows that content in rows made of Qt's own widgets, recycled
// as the list scrolls as ours are: the least that rows of views cost. Each iteration runs
// all four, one after the other. A list's time is its steps' frames (real time) and the main
// thread's processor time in the event loop's turns after the way down and after the way
// back, until what the frames left has run: for our page the availability requests that go
// out after the frame, their answers and the rows' layout and drawing they bring; for the
// others what their scrolling posted. The counters give the times, the part after the
// frames, ours over the plain list view's (the aim; without the part after the frames
// beside it), the same content's and the widget rows' over the plain list view's and
// ours over each of those two, the rows drawn and the availability requests
// after the way down and after the way back (one per book row drawn, none more on the way
// back). Beside them, the same availability requests made with Qt alone (a bare network
// manager on the main thread, each answer read as JSON), timed by the main thread's
// processor time as our page's part after its frames is: with the same content drawn with
// one painter, the least any page that shows those rows and asks their availability costs
// (`floor_per_qlistview`). It talks to the local backend, so it needs a developer build
// (-DMZR_DEVELOPER_BUILD=ON, also for a Release build).
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRNavigationController.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserSettings.h"
#include "MZRWebService.h"
#include "MZRWishlistArticleCollectionViewController.h"
#include "MZRWishlistViewController.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/Font.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QListView>
#include <QPushButton>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kArticleCount = 100;
constexpr qint64 kStoreId = 4711;
const std::string kAvailabilityPath = "/rest/availability/store/4711";

std::vector<std::shared_ptr<MZRShopArticle>> books()
{
    std::vector<std::shared_ptr<MZRShopArticle>> made;
    for (int index = 0; index < kArticleCount; ++index) {
        auto book = std::make_shared<MZRShopArticle>();
        book->setArtikelId(700001 + index);
        book->setWerkId(70001 + index);
        book->setShopType(MZRShopTypeBooks);
        book->setTitel(QStringLiteral("Wunschbuch Nummer %1").arg(index + 1));
        book->setEan(QStringLiteral("9783007%1").arg(index + 1, 6, 10, QLatin1Char('0')));
        book->setVerkaufspreis(QStringLiteral("%1,00 €").arg(10 + index % 20));
        made.push_back(book);
    }
    return made;
}

struct Run {
    double firstFrameMicroseconds = 0;
    // The steps' frames, real time.
    double microseconds = 0;
    // The main thread's time in the event loop's turns after the way down and after the way
    // back, until what the frames left to it has run: for our page the availability
    // requests, their answers and the rows' layout and drawing they bring.
    double afterFramesMicroseconds = 0;
    int steps = 0;
    int rowsDrawn = 0;
    std::size_t requestsDown = 0;
    std::size_t requestsBack = 0;
    // Our list's size and the height of its book rows.
    QSizeF viewport;
    double rowHeight = 0;
};

// Turns the event loop until `done` holds and what was posted meanwhile has run; returns the
// main thread's processor time of it (the waits for other threads not counted).
template <typename Done> double settledMicroseconds(Done done)
{
    bench::ThreadCpuStopwatch watch;
    watch.start();
    if (!bench::runUntil(done))
        qFatal("the list's work after its frames did not end");
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    watch.stop();
    return watch.microseconds();
}

// Scrolls to the end and back one screen at a time, `draw` after each step, `afterWay`
// after each way.
template <typename Move, typename Draw, typename AfterWay>
int scrollDownAndBack(double maximum, double step, Move move, Draw draw, AfterWay afterWay)
{
    int steps = 0;
    for (double y = 0;; y = std::min(y + step, maximum)) {
        move(y);
        draw();
        ++steps;
        if (y >= maximum)
            break;
    }
    afterWay();
    for (double y = maximum;; y = std::max(y - step, 0.0)) {
        move(y);
        draw();
        ++steps;
        if (y <= 0)
            break;
    }
    afterWay();
    return steps;
}

Run runWishlist(bench::LocalShopEnvironment& environment, QImage& canvas)
{
    Run run;
    environment.backend.clearRequests();
    bench::Stopwatch total;
    bench::Stopwatch firstFrame;
    total.start();
    firstFrame.start();
    auto* page = new MZRWishlistViewController;
    auto* navigation = new MZRNavigationController(page);
    auto window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), platform::Device::screenSize()));
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    window->render(&canvas);
    firstFrame.stop();

    platform::ui::CollectionView* collection = page->wishlistCollectionViewController()->collectionView();
    const double step = collection->bounds().height();
    run.viewport = collection->bounds().size();
    for (platform::ui::CollectionViewCell* cell : collection->visibleCells())
        run.rowHeight = std::max(run.rowHeight, cell->frame().height());
    QSet<qsizetype> drawn;
    const auto move = [collection](double y) {
        collection->setContentOffset(QPointF(collection->contentOffset().x(), y));
        collection->layoutIfNeeded();
    };
    const auto draw = [&] {
        collection->render(&canvas);
        for (const auto& indexPath : collection->indexPathsForVisibleItems())
            if (indexPath.section() == 0)
                drawn.insert(indexPath.item());
    };
    const double maximum = collection->maximumContentOffset().y();
    // Down first: the requests of the way down come in before the way back starts.
    for (double y = 0;; y = std::min(y + step, maximum)) {
        move(y);
        draw();
        ++run.steps;
        if (y >= maximum)
            break;
    }
    total.stop();
    // The rows' requests go out after the frame that shows them, and their answers change
    // the rows: work of the page's main thread, timed by its processor time, as the waits
    // for the backend are not the page's.
    const int expected = int(drawn.size());
    run.afterFramesMicroseconds += settledMicroseconds([&] {
        return int(environment.backend.requestCountTo(kAvailabilityPath)) >= expected
            && MZRWebService::networkActivityCount() == 0;
    });
    run.requestsDown = environment.backend.requestCountTo(kAvailabilityPath);
    total.start();
    for (double y = maximum;; y = std::max(y - step, 0.0)) {
        move(y);
        draw();
        ++run.steps;
        if (y <= 0)
            break;
    }
    total.stop();
    run.afterFramesMicroseconds += settledMicroseconds([] { return MZRWebService::networkActivityCount() == 0; });
    // Time for any request of the way back to be answered (there should be none).
    QElapsedTimer settling;
    settling.start();
    bench::runUntil([&settling] { return settling.elapsed() > 300; });
    run.requestsBack = environment.backend.requestCountTo(kAvailabilityPath);
    run.rowsDrawn = int(drawn.size());
    run.microseconds = total.microseconds();
    run.firstFrameMicroseconds = firstFrame.microseconds();
    window.reset();
    return run;
}

// A list view made, shown, drawn, and scrolled down and back drawn at each step, timed from
// its making on; `setUp` fills its model and sets what differs between the list views.
template <typename SetUp> Run runListViewMadeBy(SetUp setUp, const QSize& size, QImage& canvas)
{
    Run run;
    bench::Stopwatch total;
    bench::Stopwatch firstFrame;
    total.start();
    firstFrame.start();
    QStandardItemModel model;
    QListView view;
    setUp(model, view);
    view.setViewMode(QListView::ListMode);
    view.setUniformItemSizes(true);
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(size);
    view.setModel(&model);
    view.show();
    view.doItemsLayout();
    view.render(&canvas);
    firstFrame.stop();
    QScrollBar* bar = view.verticalScrollBar();
    const auto afterWay = [&] {
        total.stop();
        run.afterFramesMicroseconds += settledMicroseconds([] { return true; });
        total.start();
    };
    run.steps = scrollDownAndBack(
        bar->maximum(), view.viewport()->height(), [bar](double y) { bar->setValue(int(y)); }, [&] { view.render(&canvas); },
        afterWay);
    total.stop();
    run.microseconds = total.microseconds();
    run.firstFrameMicroseconds = firstFrame.microseconds();
    return run;
}

Run runListView(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, QImage& canvas)
{
    const auto setUp = [&articles](QStandardItemModel& model, QListView& view) {
        QPixmap cover(60, 90);
        cover.fill(Qt::lightGray);
        const QIcon icon(cover);
        for (const auto& article : articles)
            model.appendRow(new QStandardItem(icon, article->titel()));
        view.setIconSize(cover.size());
    };
    return runListViewMadeBy(setUp, platform::Device::screenSize().toSize(), canvas);
}

// Our row's fonts and availability dot, for the lists that show its content.
struct RowLook {
    QFont title = platform::ui::Font::systemFontOfSize(15, platform::ui::Font::Weight::Bold).toQFont();
    QFont text = platform::ui::Font::systemFontOfSize(13).toQFont();
    QFont small = platform::ui::Font::systemFontOfSize(11).toQFont();
    QFont standIn = platform::ui::Font::systemFontOfSize(10, platform::ui::Font::Weight::Bold).toQFont();
    QPixmap dot;

    RowLook()
        : dot(14, 14)
    {
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3c, 0xa0, 0x46));
        painter.drawEllipse(QRectF(1, 1, 12, 12));
    }
};

// Our row's content and places (a phone's row, 375 x 198 points), drawn with one painter.
class SameContentDelegate : public QStyledItemDelegate {
public:
    SameContentDelegate(double rowHeight, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_rowHeight(rowHeight)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), int(m_rowHeight));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPointF origin = option.rect.topLeft();
        const QString title = index.data(Qt::DisplayRole).toString();
        painter->fillRect(option.rect, Qt::white);
        const QRectF cover(origin + QPointF(10, 10), QSizeF(65, 100));
        painter->fillRect(cover, QColor(0xf4, 0xf1, 0xea));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(cover.center());
        painter->rotate(-3);
        painter->setFont(m_look.standIn);
        painter->setPen(QColor(0x55, 0x4d, 0x40));
        painter->drawText(QRectF(-22.5, -40, 45, 80), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Kein Bild"));
        painter->restore();
        painter->setPen(Qt::black);
        painter->setFont(m_look.title);
        painter->drawText(QRectF(origin + QPointF(85, 10), QSizeF(280, 18)), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->setPen(QColor(0xb4, 0x1e, 0x1e));
        painter->setFont(m_look.title);
        painter->drawText(QRectF(origin + QPointF(85, 126), QSizeF(80, 18)), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::UserRole).toString());
        painter->setPen(QColor(0x55, 0x4d, 0x40));
        painter->setFont(m_look.text);
        painter->drawText(QRectF(origin + QPointF(10, 154), QSizeF(274, 16)), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("In Ihrer Filiale:"));
        painter->drawPixmap(origin + QPointF(10, 172), m_look.dot);
        painter->setFont(m_look.small);
        painter->drawText(QRectF(origin + QPointF(30, 173), QSizeF(254, 13)), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("5"));
        painter->setPen(QColor(0x1f, 0x5c, 0x4a));
        painter->drawText(QRectF(origin + QPointF(290, 154), QSizeF(75, 32)), Qt::AlignCenter,
                          QStringLiteral("Entfernen"));
        painter->fillRect(QRectF(origin + QPointF(0, m_rowHeight - 1), QSizeF(option.rect.width(), 1)),
                          QColor(0xd9, 0xd4, 0xca));
    }

private:
    double m_rowHeight;
    RowLook m_look;
};

// The same books in a list view of our list's size whose delegate draws our row's content.
Run runSameContentList(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const QSizeF& viewport,
                       double rowHeight, QImage& canvas)
{
    const auto setUp = [&articles, rowHeight](QStandardItemModel& model, QListView& view) {
        for (const auto& article : articles) {
            auto* item = new QStandardItem(article->titel());
            item->setData(article->verkaufspreis(), Qt::UserRole);
            model.appendRow(item);
        }
        view.setItemDelegate(new SameContentDelegate(rowHeight, &view));
    };
    return runListViewMadeBy(setUp, viewport.toSize(), canvas);
}

// Our row's content as Qt's own widgets, placed as our row places them: a row widget with
// the cover's stand-in, title, price, availability with its dot and count, the remove
// button and the bottom line, nine widgets where ours has some 26.
struct WidgetRow {
    QWidget* row = nullptr;
    QLabel* title = nullptr;
    QLabel* price = nullptr;
};

WidgetRow makeWidgetRow(QWidget* list, double rowHeight, const RowLook& look)
{
    auto* row = new QWidget(list);
    row->setAutoFillBackground(true);
    QPalette white = row->palette();
    white.setColor(QPalette::Window, Qt::white);
    row->setPalette(white);
    const auto label = [row](const QString& text, const QFont& font, const QColor& colour, const QRect& place,
                             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* made = new QLabel(text, row);
        made->setFont(font);
        QPalette palette = made->palette();
        palette.setColor(QPalette::WindowText, colour);
        made->setPalette(palette);
        made->setAlignment(alignment);
        made->setGeometry(place);
        return made;
    };
    QLabel* cover = label(QStringLiteral("Kein Bild"), look.standIn, QColor(0x55, 0x4d, 0x40), QRect(10, 10, 65, 100),
                          Qt::AlignCenter);
    cover->setWordWrap(true);
    cover->setAutoFillBackground(true);
    QPalette coverPalette = cover->palette();
    coverPalette.setColor(QPalette::Window, QColor(0xf4, 0xf1, 0xea));
    cover->setPalette(coverPalette);
    QLabel* title = label(QString(), look.title, Qt::black, QRect(85, 10, 280, 18));
    QLabel* price = label(QString(), look.title, QColor(0xb4, 0x1e, 0x1e), QRect(85, 126, 80, 18));
    label(QStringLiteral("In Ihrer Filiale:"), look.text, QColor(0x55, 0x4d, 0x40), QRect(10, 154, 274, 16));
    auto* dotView = new QLabel(row);
    dotView->setPixmap(look.dot);
    dotView->setGeometry(10, 172, 14, 14);
    label(QStringLiteral("5"), look.small, QColor(0x55, 0x4d, 0x40), QRect(30, 173, 254, 13));
    auto* remove = new QPushButton(QStringLiteral("Entfernen"), row);
    remove->setFlat(true);
    remove->setFont(look.text);
    remove->setGeometry(290, 154, 75, 32);
    auto* line = new QFrame(row);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, int(rowHeight) - 1, 375, 1);
    row->resize(list->width(), int(rowHeight));
    return {row, title, price};
}

// A list of our list's size whose rows are such widgets, made once for as many rows as the
// list shows at a time plus one, and at each step refilled with their books' texts and moved
// to their places as the list scrolls: rows of views recycled as ours are, with nothing else.
Run runWidgetRowsList(const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const QSizeF& viewport,
                      double rowHeight, QImage& canvas)
{
    Run run;
    bench::Stopwatch total;
    bench::Stopwatch firstFrame;
    total.start();
    firstFrame.start();
    const RowLook look;
    QWidget list;
    list.setAutoFillBackground(true);
    list.resize(viewport.toSize());
    const int height = int(rowHeight);
    const int shown = int(viewport.height()) / height + 2;
    std::vector<WidgetRow> rows;
    for (int index = 0; index < shown; ++index)
        rows.push_back(makeWidgetRow(&list, rowHeight, look));
    // Book `item` always goes to row `item % shown`, which the rows in sight never share.
    std::vector<int> filledWith(rows.size(), -1);
    const auto place = [&](double y) {
        const int first = int(y) / height;
        for (int index = 0; index < shown; ++index) {
            const int item = first + index;
            const std::size_t slot = std::size_t(item % shown);
            WidgetRow& row = rows[slot];
            if (item >= int(articles.size()) || item * height - int(y) >= list.height()) {
                row.row->hide();
                continue;
            }
            if (filledWith[slot] != item) {
                filledWith[slot] = item;
                row.title->setText(articles[std::size_t(item)]->titel());
                row.price->setText(articles[std::size_t(item)]->verkaufspreis());
            }
            row.row->move(0, item * height - int(y));
            row.row->show();
        }
    };
    place(0);
    list.show();
    list.render(&canvas);
    firstFrame.stop();
    const double maximum = double(articles.size()) * rowHeight - viewport.height();
    const auto afterWay = [&] {
        total.stop();
        run.afterFramesMicroseconds += settledMicroseconds([] { return true; });
        total.start();
    };
    run.steps = scrollDownAndBack(maximum, viewport.height(), place, [&] { list.render(&canvas); }, afterWay);
    total.stop();
    run.microseconds = total.microseconds();
    run.firstFrameMicroseconds = firstFrame.microseconds();
    return run;
}

// The availability of every book asked with Qt alone: all requests sent, every answer read
// as JSON; the main thread's processor time from the first request to the last answer.
double bareRequestsMicroseconds(QNetworkAccessManager& manager, int port,
                                const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    int answered = 0;
    int available = 0;
    bench::ThreadCpuStopwatch watch;
    watch.start();
    for (const auto& article : articles) {
        QUrl url(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(kAvailabilityPath.c_str())));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("artikelid"), QString::number(article->artikelId().toLongLong()));
        query.addQueryItem(QStringLiteral("ean"), article->ean());
        url.setQuery(query);
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        QNetworkReply* reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &answered, &available] {
            const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
            available += answer.value(QLatin1String("ampelEnum")).toString().isEmpty() ? 0 : 1;
            ++answered;
            reply->deleteLater();
        });
    }
    watch.stop();
    const int expected = int(articles.size());
    const double answers = settledMicroseconds([&] { return answered == expected; });
    if (available != expected)
        qFatal("a bare availability answer had no state");
    return watch.microseconds() + answers;
}

void BM_WishlistPageScrollAgainstListView(benchmark::State& state)
{
    // A Release build trusts no backend on this machine; this one is ours.
    MZRConfiguration::setLoopbackTrustedForTesting(true);
    auto& environment = bench::sharedFixture<bench::LocalShopEnvironment>();
    const auto articles = books();
    MZRArticleList::defaultWishlist().setArticles(articles);
    MZRUserSettings().setLayoutMode(1);
    auto store = std::make_shared<MZRStoreInfo>();
    store->setStoreId(kStoreId);
    MZRStoreInfo::setMainStore(store);
    QImage canvas(platform::Device::screenSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    // All warm: connections open, fixtures read, fonts cached.
    const Run geometry = runWishlist(environment, canvas);
    runListView(articles, canvas);
    runSameContentList(articles, geometry.viewport, geometry.rowHeight, canvas);
    runWidgetRowsList(articles, geometry.viewport, geometry.rowHeight, canvas);
    QNetworkAccessManager bareManager;
    const int port = environment.backend.port();
    bareRequestsMicroseconds(bareManager, port, articles);
    double bare = 0;
    double widgets = 0;
    Run lastWidgets;
    double ours = 0;
    double plain = 0;
    double same = 0;
    double oursAfter = 0;
    double plainAfter = 0;
    double sameAfter = 0;
    double widgetsAfter = 0;
    double oursFirst = 0;
    double plainFirst = 0;
    Run lastOurs;
    Run lastPlain;
    Run lastSame;
    for (auto _ : state) {
        lastOurs = runWishlist(environment, canvas);
        ours += lastOurs.microseconds + lastOurs.afterFramesMicroseconds;
        oursAfter += lastOurs.afterFramesMicroseconds;
        oursFirst += lastOurs.firstFrameMicroseconds;
        lastPlain = runListView(articles, canvas);
        plain += lastPlain.microseconds + lastPlain.afterFramesMicroseconds;
        plainAfter += lastPlain.afterFramesMicroseconds;
        plainFirst += lastPlain.firstFrameMicroseconds;
        lastSame = runSameContentList(articles, geometry.viewport, geometry.rowHeight, canvas);
        same += lastSame.microseconds + lastSame.afterFramesMicroseconds;
        sameAfter += lastSame.afterFramesMicroseconds;
        lastWidgets = runWidgetRowsList(articles, geometry.viewport, geometry.rowHeight, canvas);
        widgets += lastWidgets.microseconds + lastWidgets.afterFramesMicroseconds;
        widgetsAfter += lastWidgets.afterFramesMicroseconds;
        bare += bareRequestsMicroseconds(bareManager, port, articles);
    }
    const double iterations = double(state.iterations());
    state.counters["wishlist_ms"] = ours / iterations / 1000.0;
    state.counters["wishlist_after_frames_ms"] = oursAfter / iterations / 1000.0;
    state.counters["wishlist_frames_per_qlistview"] = (ours - oursAfter) / (plain - plainAfter);
    state.counters["qlistview_after_frames_ms"] = plainAfter / iterations / 1000.0;
    state.counters["same_content_after_frames_ms"] = sameAfter / iterations / 1000.0;
    state.counters["widget_rows_after_frames_ms"] = widgetsAfter / iterations / 1000.0;
    state.counters["wishlist_first_frame_ms"] = oursFirst / iterations / 1000.0;
    state.counters["qlistview_ms"] = plain / iterations / 1000.0;
    state.counters["qlistview_first_frame_ms"] = plainFirst / iterations / 1000.0;
    state.counters["wishlist_per_qlistview"] = ours / plain;
    state.counters["same_content_ms"] = same / iterations / 1000.0;
    state.counters["same_content_per_qlistview"] = same / plain;
    state.counters["wishlist_per_same_content"] = ours / same;
    state.counters["widget_rows_ms"] = widgets / iterations / 1000.0;
    state.counters["widget_rows_per_qlistview"] = widgets / plain;
    state.counters["wishlist_per_widget_rows"] = ours / widgets;
    state.counters["bare_requests_ms"] = bare / iterations / 1000.0;
    state.counters["floor_per_qlistview"] = (same + bare) / plain;
    state.counters["wishlist_per_floor"] = ours / (same + bare);
    state.counters["widget_rows_steps"] = lastWidgets.steps;
    state.counters["same_content_steps"] = lastSame.steps;
    state.counters["wishlist_steps"] = lastOurs.steps;
    state.counters["qlistview_steps"] = lastPlain.steps;
    state.counters["book_rows_drawn"] = lastOurs.rowsDrawn;
    state.counters["availability_requests_down"] = double(lastOurs.requestsDown);
    state.counters["availability_requests_after_back"] = double(lastOurs.requestsBack);
}
BENCHMARK(BM_WishlistPageScrollAgainstListView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
