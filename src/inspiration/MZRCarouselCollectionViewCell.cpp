/*
 * Fills a cover wheel with the articles of a carousel module's category. prepareWithObject takes
 * the module, drops the covers of an earlier category and asks the backend for articles unless
 * some are shown or on the way. The activity indicator doubles as the loading state, and a
 * generation number ties each answer to the request that is still wanted. Layout passes keep the
 * wheel and the indicator at the cell's bounds.
 */
#include "MZRCarouselCollectionViewCell.h"

#include "MZRBackendService.h"
#include "MZRCoverWheelView.h"
#include "MZRInspirationModuleCarousel.h"

#include "foundation/Log.h"
#include "ui/ActivityIndicatorView.h"

#include <QPointer>

#include <cmath>

MZRCarouselCollectionViewCell::MZRCarouselCollectionViewCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    setBackgroundColor(platform::ui::Color::whiteColor());
    m_coverWheelView = new MZRCoverWheelView(QRectF());
    contentView()->addSubview(m_coverWheelView);
    m_coverWheelView->setOverFlowItems(5);
    m_coverWheelView->setZoomFactor(0.5);
    m_coverWheelView->setItemDistance(20.0);
    m_coverWheelView->setItemSize(coverSizeForCellHeight(frame.height()));
}

QSizeF MZRCarouselCollectionViewCell::coverSizeForCellHeight(double height)
{
    // Single precision, so that the sizes match the phone's to the point.
    const float coverHeight = std::floor(0.6f * float(height));
    // Both sides are rounded down, the width from the rounded height: a cell height of 300 gives
    // 180, then 180 * 140 / 220 = 114.5, so 114.
    const float coverWidth = std::floor(coverHeight * 140.0f / 220.0f);
    return QSizeF(coverWidth, coverHeight);
}

void MZRCarouselCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    m_coverWheelView->setFrame(bounds());
    // Reaches 60 points past either edge, so a cover is still zoomed while its centre leaves the
    // cell: a width of 320 gives 220.
    m_coverWheelView->setActiveZoomDistance(int(bounds().width() / 2 + 60));
    if (m_activityIndicator)
        m_activityIndicator->setFrame(bounds());
}

void MZRCarouselCollectionViewCell::prepareWithObject(const QVariant& object)
{
    std::shared_ptr<MZRInspirationModuleCarousel> module;
    // A QVariant keeps the exact pointer type it was given, so the carousel pointer and the base
    // module pointer are told apart here. Any other object, or a module of another kind, leaves
    // the cell as it was.
    if (object.metaType() == QMetaType::fromType<std::shared_ptr<MZRInspirationModuleCarousel>>())
        module = object.value<std::shared_ptr<MZRInspirationModuleCarousel>>();
    else if (object.metaType() == QMetaType::fromType<std::shared_ptr<MZRInspirationModule>>())
        module = std::dynamic_pointer_cast<MZRInspirationModuleCarousel>(object.value<std::shared_ptr<MZRInspirationModule>>());
    if (!module)
        return;
    const QString categoryId = module->carouselItemsNavigationsId().toString();
    // A reused cell or a new configuration may bring another category: its covers must
    // not stay, nor may the answer of the earlier load land.
    if (categoryId != m_categoryId) {
        m_categoryId = categoryId;
        ++m_loadGeneration;
        m_coverWheelView->setItems(nullptr);
        // isLoading() reads the indicator. Left spinning for the old category, it would make the
        // check below skip the new category's load.
        hideActivityIndicator();
    }
    // An empty or failed load leaves no covers and a stopped indicator, so the next call for the
    // same category asks again.
    if (m_coverWheelView->itemCount() > 0 || isLoading())
        return;
    showActivityIndicator();
    const quint64 generation = ++m_loadGeneration;
    QPointer<MZRCarouselCollectionViewCell> self(this);
    MZRBackendService::shopArticlesOfCategoryWithId(
        categoryId, kMaximumNumberOfItems, QString(), QVariantMap(),
        [self, generation](const MZRBackendService::Articles& articles, const platform::Error& error) {
            // The cell may be destroyed before the answer comes, or may have moved on to a newer
            // request; a stale answer must not touch the indicator either, which then belongs to
            // the newer load.
            if (!self || generation != self->m_loadGeneration)
                return;
            self->hideActivityIndicator();
            if (!articles.empty())
                self->m_coverWheelView->setItems(std::make_shared<const MZRBackendService::Articles>(articles));
            else
                MZR_LOG_ERROR(QStringLiteral("Could not load carousel items: %1").arg(error.localizedDescription()));
        });
}

void MZRCarouselCollectionViewCell::showActivityIndicator()
{
    // Made on first use and kept, then only hidden and shown again.
    if (!m_activityIndicator) {
        m_activityIndicator = new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::Gray);
        m_activityIndicator->setFrame(bounds());
        contentView()->addSubview(m_activityIndicator);
    }
    m_activityIndicator->setHidden(false);
    m_activityIndicator->startAnimating();
}

bool MZRCarouselCollectionViewCell::isLoading() const { return m_activityIndicator && m_activityIndicator->isAnimating(); }

void MZRCarouselCollectionViewCell::hideActivityIndicator()
{
    if (!m_activityIndicator)
        return;
    m_activityIndicator->stopAnimating();
    m_activityIndicator->setHidden(true);
}
