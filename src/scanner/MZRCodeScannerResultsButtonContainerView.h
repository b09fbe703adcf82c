#pragma once

#include "ui/View.h"

#include <QList>

#include <memory>

class MZRCodeScannerResultsButtonContainerView;
class MZRShopArticle;

namespace platform::ui {
class Button;
}

// The button types of the results cards.
enum MZRCodeScannerResultsButtonType : quint64 {
    MZRCodeScannerResultsButtonTypeWishlist = 0,
    MZRCodeScannerResultsButtonTypeShoppingCart = 1,
    MZRCodeScannerResultsButtonTypeTrailer = 2,
    MZRCodeScannerResultsButtonTypeReadingSample = 3,
};

class MZRCodeScannerResultsButtonContainerViewDelegate {
public:
    virtual ~MZRCodeScannerResultsButtonContainerViewDelegate() = default;
    virtual void buttonClickedOnContainerView(MZRCodeScannerResultsButtonContainerView& containerView,
                                              quint64 buttonType) = 0;
};

// The column of action buttons beside a results card: reading sample (when the article
// has samples), shopping cart (when it can be bought) and wish list, each with a line
// above it and one below the last. A trailer is never offered. The buttons work only
// when the network was reachable as the card was filled.
class MZRCodeScannerResultsButtonContainerView : public platform::ui::View {
    Q_OBJECT

public:
    MZRCodeScannerResultsButtonContainerView();

    MZRCodeScannerResultsButtonContainerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRCodeScannerResultsButtonContainerViewDelegate* delegate) { m_delegate = delegate; }

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    // Null is ignored: the column keeps its article and its layout.
    void setArticle(const std::shared_ptr<MZRShopArticle>& article);

    platform::ui::Button* readingButton() const { return m_buttons.at(0); }
    platform::ui::Button* trailerButton() const { return m_buttons.at(1); }
    platform::ui::Button* shoppingCartButton() const { return m_buttons.at(2); }
    platform::ui::Button* wishlistButton() const { return m_buttons.at(3); }
    // Reading sample, trailer, shopping cart, wish list.
    const QList<platform::ui::Button*>& buttons() const { return m_buttons; }
    const QList<platform::ui::View*>& separators() const { return m_separators; }

private:
    void setupFunctionButtons();
    void buttonPressed(quint64 buttonType);

    MZRCodeScannerResultsButtonContainerViewDelegate* m_delegate = nullptr;
    std::shared_ptr<MZRShopArticle> m_article;
    QList<platform::ui::Button*> m_buttons;
    QList<platform::ui::View*> m_separators;
};
