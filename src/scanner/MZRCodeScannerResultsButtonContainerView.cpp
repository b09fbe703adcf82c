/*
 * Builds a card's column of action buttons once and lays it out anew for each article it is given.
 * The buttons and lines are made in the constructor and kept from then on; filling the column only
 * hides, shows, enables and moves them. A press carries its button type to the delegate, which is
 * left to do the action.
 */
#include "MZRCodeScannerResultsButtonContainerView.h"

#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRShopArticle.h"
#include "MZRViewElements.h"

#include "ui/Button.h"
#include "ui/Image.h"

using platform::ui::Button;

MZRCodeScannerResultsButtonContainerView::MZRCodeScannerResultsButtonContainerView()
{
    // The order here is the order down the column and the index the accessors read by. It is not
    // the enum's order: the wish list is type 0 but stands at index 3.
    const std::pair<const char*, quint64> kinds[] = {
        {"ic_leseprobe", MZRCodeScannerResultsButtonTypeReadingSample},
        {"ic_trailer", MZRCodeScannerResultsButtonTypeTrailer},
        {"ic_warenkorb", MZRCodeScannerResultsButtonTypeShoppingCart},
        {"ic_merkzettel", MZRCodeScannerResultsButtonTypeWishlist},
    };
    for (const auto& [image, type] : kinds) {
        auto* button = new Button(Button::ButtonType::Custom);
        button->setImage(platform::ui::Image::imageNamed(QString::fromLatin1(image)));
        button->addTarget(this, [this, type = type] { buttonPressed(type); });
        addSubview(button);
        m_buttons.append(button);
    }
    for (int i = 0; i < 4; ++i) {
        platform::ui::View* separator = MZRViewElements::separatorViewWithWidth(0);
        addSubview(separator);
        setBackgroundColorName(*separator, QStringLiteral("CL3"));
        m_separators.append(separator);
    }
}

void MZRCodeScannerResultsButtonContainerView::setArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    if (!article)
        return;
    m_article = article;
    setupFunctionButtons();
}

void MZRCodeScannerResultsButtonContainerView::setupFunctionButtons()
{
    const bool online = MZRBackendService::isInternetAvailable();
    for (Button* button : m_buttons) {
        button->sizeToFit();
        button->setEnabled(online);
    }
    readingButton()->setHidden(!m_article->hasReadingSamples());
    trailerButton()->setHidden(true);
    shoppingCartButton()->setHidden(!m_article->isPurchasableable());
    wishlistButton()->setHidden(false);

    // The reading sample's image is the unit of the column.
    const QSizeF unit = readingButton()->currentImage().size();
    for (platform::ui::View* separator : m_separators)
        separator->setHidden(true);
    qsizetype placed = 0;
    double lastMaxY = 0;
    for (Button* button : m_buttons) {
        if (button->isHidden())
            continue;
        QRectF frame = button->frame();
        // Only shown buttons are counted, so a hidden one leaves no gap. With image and buttons 44
        // high and three shown, the tops are 0, 45 and 89, and the closing line lies at 89 + 44 +
        // 1 = 134.
        frame.moveTopLeft(QPointF(0, unit.height() * double(placed) + (placed > 0 ? 1 : 0)));
        button->setFrame(frame);
        m_separators.at(placed)->setHidden(false);
        m_separators.at(placed)->setFrame(QRectF(0, frame.top(), unit.width(), 1));
        lastMaxY = frame.bottom();
        ++placed;
    }
    // Here placed is the first unused line. With the trailer hidden it is at most 3, the last
    // index of the four lines; a fourth shown button would need a fifth line.
    m_separators.at(placed)->setHidden(false);
    m_separators.at(placed)->setFrame(QRectF(0, lastMaxY + 1, unit.width(), 1));
}

void MZRCodeScannerResultsButtonContainerView::buttonPressed(quint64 buttonType)
{
    if (m_delegate)
        m_delegate->buttonClickedOnContainerView(*this, buttonType);
}
