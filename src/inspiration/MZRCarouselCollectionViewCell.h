#pragma once

#include "MZRCollectionViewCell.h"

#include "ui/CollectionViewCell.h"

#include <QString>

class MZRCoverWheelView;

namespace platform::ui {
class ActivityIndicatorView;
}

// The inspiration page's cell of a carousel module: a cover wheel of up to 20 articles
// of the module's category, covers sized from the cell's height.
class MZRCarouselCollectionViewCell : public platform::ui::CollectionViewCell, public MZRCollectionViewCell {
    Q_OBJECT

public:
    static constexpr int kMaximumNumberOfItems = 20;

    explicit MZRCarouselCollectionViewCell(const QRectF& frame = QRectF());

    // Cover height 0.6 of the cell's, width at 140 : 220, both whole points.
    static QSizeF coverSizeForCellHeight(double height);

    // Loads the module's articles unless the wheel already shows that module's.
    void prepareWithObject(const QVariant& object) override;

    MZRCoverWheelView* coverWheelView() const { return m_coverWheelView; }
    // The category whose articles the wheel shows or loads; empty for none.
    QString loadedCategoryId() const { return m_categoryId; }

    // Its category's articles are on the way; the cell asks once at a time.
    bool isLoading() const;
    void showActivityIndicator();
    void hideActivityIndicator();
    platform::ui::ActivityIndicatorView* activityIndicator() const { return m_activityIndicator; }

protected:
    void layoutSubviews() override;

private:
    MZRCoverWheelView* m_coverWheelView = nullptr;
    platform::ui::ActivityIndicatorView* m_activityIndicator = nullptr;
    QString m_categoryId;
    // Tells a load's answer whether it is still the one wanted.
    quint64 m_loadGeneration = 0;
};
