/*
 * Puts the button column beside the article on a grid card and passes its presses on. Preparing
 * the cell hands the same article to the base card and to the column; layout then sets the article
 * at the left margin and the column at the right. A press travels from the column to the cell, and
 * from there to the cell's own delegate.
 */
#include "MZRCodeScannerResultsCollectionViewCell.h"

#include "MZRShopArticle.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRUtils.h"

namespace {

double margin() { return MZRUtils::isDeviceiPad() ? 15 : 10; }

} // namespace

MZRCodeScannerResultsCollectionViewCell::MZRCodeScannerResultsCollectionViewCell(MZRShopType shopType,
                                                                                 const QRectF& frame)
    : MZRShopArticleGridCollectionViewCell(shopType, frame)
{
    m_buttonContainer = new MZRCodeScannerResultsButtonContainerView;
    m_buttonContainer->setDelegate(this);
    contentView()->addSubview(m_buttonContainer);
}

double MZRCodeScannerResultsCollectionViewCell::buttonColumnWidth() { return MZRUtils::isDeviceiPad() ? 49 : 44; }

QSizeF MZRCodeScannerResultsCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    return MZRShopArticleGridCollectionViewCell::defaultCellSize(shopType) + QSizeF(buttonColumnWidth(), 20);
}

void MZRCodeScannerResultsCollectionViewCell::layoutSubviews()
{
    // The base goes first: the frame it leaves is the starting point, of which only the left edge
    // is changed, and the column takes its top and height.
    MZRShopArticleGridCollectionViewCell::layoutSubviews();
    const double m = margin();
    QRectF articleFrame = articleView()->frame();
    articleFrame.moveLeft(m);
    articleView()->setFrame(articleFrame);
    const double width = buttonColumnWidth();
    // On a phone with content 300 wide the column runs from 300 - 10 - 44 = 246 to 290.
    m_buttonContainer->setFrame(
        QRectF(contentView()->frame().right() - m - width, articleFrame.top(), width, articleFrame.height()));
}

void MZRCodeScannerResultsCollectionViewCell::prepareWithObject(const QVariant& object)
{
    MZRShopArticleGridCollectionViewCell::prepareWithObject(object);
    if (const auto article = object.value<std::shared_ptr<MZRShopArticle>>())
        m_buttonContainer->setArticle(article);
}

void MZRCodeScannerResultsCollectionViewCell::buttonClickedOnContainerView(MZRCodeScannerResultsButtonContainerView&,
                                                                           quint64 buttonType)
{
    // The cell replaces the column as the sender, so the receiver can tell which card was pressed.
    if (m_delegate)
        m_delegate->buttonClickedOnCell(*this, buttonType);
}
