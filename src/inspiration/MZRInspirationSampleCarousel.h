#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

class MZRCarouselCollectionViewCell;

// Developer builds: two carousel cells for a look, 175 points high on the phone and 300
// on the tablet: the zoomed wheel of the local backend's category 710 (20 articles), and
// below it the still row of the first three of them.
class MZRInspirationSampleCarousel : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    static inline const QString kCategoryId = QStringLiteral("710");

    explicit MZRInspirationSampleCarousel(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override { return m_loading; }
    MZRCarouselCollectionViewCell* wheelCell() const { return m_wheelCell; }
    MZRCarouselCollectionViewCell* rowCell() const { return m_rowCell; }

protected:
    void viewDidLoad() override;

private:
    void wheelLoaded();

    MZRCarouselCollectionViewCell* m_wheelCell = nullptr;
    MZRCarouselCollectionViewCell* m_rowCell = nullptr;
    bool m_loading = true;
};
