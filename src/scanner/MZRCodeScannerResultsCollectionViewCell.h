#pragma once

#include "MZRCodeScannerResultsButtonContainerView.h"

#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRShopArticleListCollectionViewCell.h"

class MZRCodeScannerResultsCollectionViewCell;

class MZRCodeScannerResultsCollectionViewCellDelegate {
public:
    virtual ~MZRCodeScannerResultsCollectionViewCellDelegate() = default;
    virtual void buttonClickedOnCell(MZRCodeScannerResultsCollectionViewCell& cell, quint64 buttonType) = 0;
};

// The grid card of the scan results: the article list's grid card with the button column
// on its right.
class MZRCodeScannerResultsCollectionViewCell : public MZRShopArticleGridCollectionViewCell,
                                                public MZRCodeScannerResultsButtonContainerViewDelegate {
    Q_OBJECT

public:
    explicit MZRCodeScannerResultsCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // The grid card's size, wider by the column and 20 points taller.
    static QSizeF defaultCellSize(MZRShopType shopType);
    // The column's width: 49 on the tablet, 44 on the phone.
    static double buttonColumnWidth();

    MZRCodeScannerResultsCollectionViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRCodeScannerResultsCollectionViewCellDelegate* delegate) { m_delegate = delegate; }
    MZRCodeScannerResultsButtonContainerView* buttonContainer() const { return m_buttonContainer; }

    void prepareWithObject(const QVariant& object) override;
    void buttonClickedOnContainerView(MZRCodeScannerResultsButtonContainerView& containerView,
                                      quint64 buttonType) override;

protected:
    void layoutSubviews() override;

private:
    MZRCodeScannerResultsCollectionViewCellDelegate* m_delegate = nullptr;
    MZRCodeScannerResultsButtonContainerView* m_buttonContainer = nullptr;
};

// The phone's list card of the scan results, without a button column.
class MZRCodeScannerResultsListCell : public MZRShopArticleListCollectionViewCell {
    Q_OBJECT

public:
    using MZRShopArticleListCollectionViewCell::MZRShopArticleListCollectionViewCell;
    static QSizeF defaultCellSize(MZRShopType shopType)
    {
        (void)shopType;
        return QSizeF(240, 140);
    }
};
