/*
 * Stacks three sections in a scroll view and then fills them with a store, two articles and an
 * availability. The section methods pass on a running y, which ends up as the content height.
 * m_pendingLoads counts the open loads: the store and the articles take off one each, and
 * whichever comes second starts the availability check, the third. When the count reaches zero,
 * the first load is reported, also after failed requests.
 */
#include "MZRListsSampleAvailabilityRows.h"

#include "GVKTheming.h"
#include "MZRArchivedUserSettings.h"
#include "MZRBackendService.h"
#include "MZRShopArticle.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreAvailabilityView.h"
#include "MZRStoreInfo.h"
#include "MZRUtils.h"
#include "MZRWishlistArticleListCellView.h"
#include "MZRWishlistArticleListCollectionViewCell.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

#include <QPointer>

#include <cmath>

using platform::ui::Label;
using platform::ui::View;

namespace {

constexpr double kMargin = 10.0;
constexpr double kGap = 8.0;
// The sample store of the local backend.
const QString kSampleStoreId = QStringLiteral("4711");
// A book and its e-book of the local backend.
const QStringList kSampleArticleIds{QStringLiteral("1001"), QStringLiteral("1002")};

// The frame is left to the callers, which give the heading a height of 20 and move y on by that
// and the gap.
Label* heading(const QString& text)
{
    auto* label = new Label;
    setFontClass(*label, QStringLiteral("FH3"));
    label->setText(text);
    return label;
}

} // namespace

MZRListsSampleAvailabilityRows::MZRListsSampleAvailabilityRows(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Availability rows"));
}

MZRListsSampleAvailabilityRows::~MZRListsSampleAvailabilityRows() = default;

void MZRListsSampleAvailabilityRows::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    m_scrollView = new platform::ui::ScrollView(bounds);
    m_scrollView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setBackgroundColorName(*m_scrollView, QStringLiteral("CBg1"));
    view()->addSubview(m_scrollView);

    // Each section method takes y by reference and leaves it where the next one starts. From 10,
    // the first heading moves it by 20 + 8, so the first state rows start at 38.
    double y = kMargin;
    addStateRows(y, bounds.width());
    addHeaderBars(y, bounds.width());
    addWishlistRows(y, bounds.width());
    m_scrollView->setContentSize(QSizeF(bounds.width(), y + kMargin));

    // The store and the articles, then the book's availability in that store.
    m_pendingLoads = 3;
    QPointer<MZRListsSampleAvailabilityRows> self(this);
    if (const auto selected = MZRStoreInfo::selectedStore()) {
        // A store already at hand goes through the main queue as well, so storeArrived runs after
        // viewDidLoad and not in the middle of it.
        platform::dispatchMainAsync([self, selected] {
            if (self)
                self->storeArrived(selected);
        });
    } else {
        MZRBackendService::storeInformationForStoreId(kSampleStoreId, [self](const std::shared_ptr<MZRStoreInfo>& store,
                                                                            const platform::Error&) {
            // Stored before storeArrived is called, since checkBookAvailability asks for the
            // selected store again and doesn't use the one passed along. The choice is kept even
            // if the screen has gone meanwhile.
            if (store)
                MZRArchivedUserSettings().setSelectedTemporaryStore(store);
            if (self)
                self->storeArrived(store);
        });
    }
    MZRBackendService::listMetaDataOfArticlesWithIDs(
        kSampleArticleIds, [self](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error&) {
            if (self)
                self->articlesArrived(articles);
        });
}

void MZRListsSampleAvailabilityRows::addStateRows(double& y, double width)
{
    auto* title = heading(QStringLiteral("Availability row: states 0 to 4 and 7"));
    title->setFrame(QRectF(kMargin, y, width - 2 * kMargin, 20));
    m_scrollView->addSubview(title);
    y += 20 + kGap;

    const struct {
        uint state;
        QString text;
    } states[] = {
        {0, QStringLiteral("Sofort abholbereit")}, {1, QStringLiteral("Nur noch 2 Stück")}, {2, QStringLiteral("Nicht vorrätig")},
        {3, QString()}, {4, QString()}, {7, QString()},
    };
    // Two columns with three margins, rounded down to whole units. At a width of 375 the column is
    // floor(345 / 2) = 172, and the right one starts at 20 + 172 = 192.
    const double column = std::floor((width - 3 * kMargin) / 2);
    for (const auto& entry : states) {
        double rowBottom = y;
        // The row with a title goes into the left column, the one without into the right, both at
        // the same y.
        for (int withTitle = 1; withTitle >= 0; --withTitle) {
            auto* row = MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(withTitle == 1);
            row->setStoreAvailability(entry.state);
            // For the checking state no text is set, so the row keeps what setStoreAvailability
            // made of it.
            if (entry.state != MZRStoreAvailabilityStateView::kStoreAvailabilityChecking)
                row->setAvailabilityText(entry.text);
            const double x = withTitle == 1 ? kMargin : 2 * kMargin + column;
            row->setFrame(QRectF(x, y, column, row->sizeThatFits(QSizeF(column, 0)).height()));
            m_scrollView->addSubview(row);
            // The two variants can differ in height, and the taller one decides where the next
            // state starts: with 44 and 30, y moves on by 44 + 8 = 52.
            rowBottom = std::max(rowBottom, row->frame().bottom());
        }
        y = rowBottom + kGap;
    }
    y += kGap;
}

void MZRListsSampleAvailabilityRows::addHeaderBars(double& y, double width)
{
    auto* title = heading(QStringLiteral("Header bar: with and without a store"));
    title->setFrame(QRectF(kMargin, y, width - 2 * kMargin, 20));
    m_scrollView->addSubview(title);
    y += 20 + kGap;

    for (int withStore = 1; withStore >= 0; --withStore) {
        auto* bar = new MZRStoreAvailabilityView(QRectF(0, y, width, MZRStoreAvailabilityView::kHeight));
        bar->availabilityLabel()->setText(platform::localizedString(QStringLiteral("wishlist_show_store_availability")));
        if (withStore == 1) {
            // Kept because its store name is still open here; storeArrived fills it in. The bar of
            // the second pass gets its final texts at once.
            m_storeBar = bar;
            bar->actionButton()->setTitle(platform::localizedString(QStringLiteral("wishlist_button_change_shop")));
        } else {
            bar->storeNameLabel()->setText(platform::localizedString(QStringLiteral("wishlist_no_store_selected")));
            bar->actionButton()->setTitle(platform::localizedString(QStringLiteral("wishlist_button_show_availability")));
        }
        m_scrollView->addSubview(bar);
        y += MZRStoreAvailabilityView::kHeight + kGap;
    }
    y += kGap;
}

void MZRListsSampleAvailabilityRows::addWishlistRows(double& y, double width)
{
    auto* title = heading(QStringLiteral("Wish-list rows: a book and an e-book"));
    title->setFrame(QRectF(kMargin, y, width - 2 * kMargin, 20));
    m_scrollView->addSubview(title);
    y += 20 + kGap;

    const QSizeF cell = MZRWishlistArticleListCollectionViewCell::defaultCellSize();
    for (int index = 0; index < kSampleArticleIds.size(); ++index) {
        auto* row = MZRWishlistArticleListCellView::shopArticleListCellView();
        row->setFrame(QRectF(std::floor((width - cell.width()) / 2), y, cell.width(), cell.height()));
        m_scrollView->addSubview(row);
        // The rows stand in the order of kSampleArticleIds. articlesArrived pairs them with the
        // articles by position, and checkBookAvailability takes the first one for the book.
        m_rows.push_back(row);
        y += cell.height() + kGap;
    }
}

void MZRListsSampleAvailabilityRows::storeArrived(const std::shared_ptr<MZRStoreInfo>& store)
{
    // A failed store request arrives as a null store: the name stays unset, but the load is still
    // counted off, or the screen would never finish loading.
    if (store)
        m_storeBar->storeNameLabel()->setText(store->centerNameOrAddress());
    m_storeBar->setNeedsLayout();
    // Counted off before the check, which goes on only at a count of exactly 1. The first arrival
    // brings the count from 3 to 2 and the check returns; the second brings it to 1 and the check
    // runs.
    loadEnded();
    checkBookAvailability();
}

void MZRListsSampleAvailabilityRows::articlesArrived(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    // Stops at the shorter of the two, so an empty or short answer leaves the remaining rows
    // without an article.
    for (std::size_t index = 0; index < m_rows.size() && index < articles.size(); ++index) {
        m_rows[index]->setArticle(articles[index]);
        // What the wish list's cell does for each article it shows.
        m_rows[index]->updateAvailability();
        m_rows[index]->toggleShoppingButtonVisibility();
    }
    loadEnded();
    checkBookAvailability();
}

void MZRListsSampleAvailabilityRows::checkBookAvailability()
{
    // Once both the store and the book have come (or failed), only the check is left.
    if (m_pendingLoads != 1)
        return;
    const auto store = MZRStoreInfo::selectedStore();
    MZRWishlistArticleListCellView* row = m_rows.empty() ? nullptr : m_rows.front();
    const auto book = row ? row->article() : nullptr;
    // With no store or no book there is nothing to ask, so the third load ends here and the count
    // still reaches zero.
    if (!store || !book) {
        loadEnded();
        return;
    }
    // The store may have come after the articles.
    row->updateAvailability();
    // Comes after updateAvailability, so that the checking state is the last one set before the
    // request goes out.
    row->setAvailability(MZRStoreAvailabilityStateView::kStoreAvailabilityChecking);
    QPointer<MZRListsSampleAvailabilityRows> self(this);
    QPointer<MZRWishlistArticleListCellView> shown(row);
    MZRBackendService::availabilityOfArticleWithId(
        QString::number(book->artikelId().toLongLong()), book->ean(), QString::number(store->storeId().toLongLong()),
        [self, shown, book](int availability, const QVariant& stock, const platform::Error&) {
            // The row may be gone or show another article by the time the answer comes; the
            // captured book tells whether the answer still belongs to it. The load is counted off
            // below in either case.
            if (shown && shown->article() == book) {
                shown->setAvailability(uint(availability));
                shown->setAvailabilityText(stock.toString());
            }
            if (self)
                self->loadEnded();
        });
}

void MZRListsSampleAvailabilityRows::loadEnded()
{
    // The count never drops below zero, and the report goes out just on the step from 1 to 0, so a
    // surplus call has no effect.
    if (m_pendingLoads > 0 && --m_pendingLoads == 0)
        firstLoadDidFinish();
}
