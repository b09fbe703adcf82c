#pragma once

#include "MZRCarouselLayout.h"

#include "ui/CarouselView.h"
#include "ui/View.h"

#include <memory>
#include <vector>

class MZRShopArticle;
class MZRCoverWheelView;

namespace platform::ui {
class ImageView;
}

class CoverWheelViewDelegate {
public:
    virtual ~CoverWheelViewDelegate() = default;
    // The cover of the article was tapped (a copy tells its article).
    virtual void coverWheelViewDidSelectItem(MZRCoverWheelView& wheel, const std::shared_ptr<MZRShopArticle>& item)
    {
        (void)wheel;
        (void)item;
    }
};

// An endless, zooming cover wheel: copies of the last and first articles stand before
// and after them, and scrolling past either end continues at the other. When every
// cover fits the width, the covers stand still as one unscaled centred row instead.
class MZRCoverWheelView : public platform::ui::View {
    Q_OBJECT

public:
    using Items = std::shared_ptr<const std::vector<std::shared_ptr<MZRShopArticle>>>;

    explicit MZRCoverWheelView(const QRectF& frame = QRectF());
    ~MZRCoverWheelView() override;

    Items items() const { return m_items; }
    // The very array already held changes nothing; any other rebuilds the wheel.
    void setItems(const Items& items);
    int itemCount() const { return m_items ? int(m_items->size()) : 0; }

    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size);
    double itemDistance() const { return m_layout.minimumLineSpacing(); }
    void setItemDistance(double distance);
    int activeZoomDistance() const { return m_layout.activeDistance(); }
    void setActiveZoomDistance(int distance);
    double zoomFactor() const { return m_layout.zoomFactor(); }
    // Also what the wheel returns to when it leaves the static row.
    void setZoomFactor(double factor);
    double originalZoomFactor() const { return m_originalZoomFactor; }
    int overFlowItems() const { return m_overFlowItems; }
    void setOverFlowItems(int count);

    // Held weakly.
    CoverWheelViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CoverWheelViewDelegate* delegate) { m_delegate = delegate; }

    platform::ui::CarouselView* collectionView() const { return m_collectionView; }
    const MZRCarouselLayout& collectionViewLayout() const { return m_layout; }
    // What the zoomed wheel shows: the copies before, the articles, the copies after.
    const std::vector<std::shared_ptr<MZRShopArticle>>& workingData() const { return m_workingData; }
    // Copies at each end: overFlowItems, or the article count when there are fewer.
    int copiesAtEachEnd() const;
    bool isZoomed() const { return m_layout.zoomFactor() > 0; }

    int selectedItem() const { return m_selectedItem; }
    void scrollToItemAtIndex(int index, bool animated);

    double totalItemWidth() const { return m_itemSize.width() + itemDistance(); }
    double itemOffset() const;
    // The offset at which article i is centred; i may address the copies beyond either end.
    double offsetForItemAtIndex(int index) const;
    // Halves round away from zero.
    int indexOfItemAtOffset(double offset) const;

    void layoutSubviews() override;

    // What the scroll widget reports, public for tests that drive them directly.
    void scrollViewDidScroll();
    void scrollViewDidEndDecelerating();
    void collectionViewDidSelectItemAtIndex(int index);

Q_SIGNALS:
    // Another array was set.
    void itemsChanged();

private:
    void prepareWorkingData();
    // Covers that all fit stand side by side; more turn as a wheel. True when that changed.
    bool updateZoom();
    int coversThatFit() const;
    void reloadData();
    const std::shared_ptr<MZRShopArticle>& shownItem(int index) const;

    platform::ui::CarouselView* m_collectionView = nullptr;
    MZRCarouselLayout m_layout;
    Items m_items;
    std::vector<std::shared_ptr<MZRShopArticle>> m_workingData;
    // One image view per shown cover, for the image manager to fill.
    std::vector<platform::ui::ImageView*> m_coverImageViews;
    QSizeF m_itemSize;
    double m_originalZoomFactor = 0;
    int m_overFlowItems = 5;
    int m_selectedItem = 0;
    CoverWheelViewDelegate* m_delegate = nullptr;
};
