/*
 * Stacks two carousel cells and fills the lower one from the upper one's result. viewDidLoad()
 * gives only the upper cell a module to load, then waits for its items through a signal and a
 * delayed call. Both lead to wheelLoaded(), where m_loading lets just the first arrival act.
 */
#include "MZRInspirationSampleCarousel.h"

#include "MZRCarouselCollectionViewCell.h"
#include "MZRCoverWheelView.h"
#include "MZRInspirationModuleCarousel.h"
#include "MZRUtils.h"

#include "foundation/MainQueue.h"

#include <QPointer>

namespace {

constexpr double kGap = 20;

} // namespace

MZRInspirationSampleCarousel::MZRInspirationSampleCarousel(QObject* parent)
    : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Cover wheel"));
}

void MZRInspirationSampleCarousel::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    view()->setBackgroundColor(platform::ui::Color::fromWhite(0.9f));
    const double height = MZRUtils::isDeviceiPad() ? 300 : 175;
    const double width = view()->bounds().width();
    m_wheelCell = new MZRCarouselCollectionViewCell(QRectF(0, kGap, width, height));
    // One gap above each cell: with a height of 175 the wheel spans 20 to 195 and the row starts
    // at 215.
    m_rowCell = new MZRCarouselCollectionViewCell(QRectF(0, 2 * kGap + height, width, height));
    for (MZRCarouselCollectionViewCell* cell : {m_wheelCell, m_rowCell}) {
        cell->setAutoresizingMask(platform::ui::View::FlexibleWidth);
        view()->addSubview(cell);
    }
    auto module = std::make_shared<MZRInspirationModuleCarousel>();
    module->setCarouselItemsNavigationsId(kCategoryId.toInt());
    m_wheelCell->prepareWithObject(QVariant::fromValue(module));
    connect(m_wheelCell->coverWheelView(), &MZRCoverWheelView::itemsChanged, this,
            &MZRInspirationSampleCarousel::wheelLoaded);
    // A failed load leaves the wheel empty: the look is taken all the same.
    QPointer<MZRInspirationSampleCarousel> self(this);
    // The delayed call can outlive the screen, so it holds a QPointer, which turns null once the
    // controller is deleted.
    platform::dispatchMainAfter(10, [self] {
        if (self)
            self->wheelLoaded();
    });
}

void MZRInspirationSampleCarousel::wheelLoaded()
{
    if (!m_loading)
        return;
    // With null or fewer than three items the row is left as it is, yet loading still ends below.
    if (const auto items = m_wheelCell->coverWheelView()->items(); items && items->size() >= 3)
        m_rowCell->coverWheelView()->setItems(
            std::make_shared<const MZRCoverWheelView::Items::element_type>(items->begin(), items->begin() + 3));
    // Cleared before reporting, so isLoadingFirstContent() already answers false to whoever reacts
    // to firstLoadDidFinish().
    m_loading = false;
    firstLoadDidFinish();
}
