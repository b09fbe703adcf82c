#pragma once

#include "MZRShopArticleCollectionViewController.h"

// The grid of the scan results: the article list's screen with the scanner's own cards,
// the trailing delete-all cell, and room below for the tab bar.
class MZRCodeScannerResultsCollectionViewController : public MZRShopArticleCollectionViewController {
    Q_OBJECT

public:
    using MZRShopArticleCollectionViewController::MZRShopArticleCollectionViewController;

    // Grid: the card with the button column; list: the scanner's list card on the phone,
    // the plain list card on the tablet.
    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override;
    void registerCollectionViewCells() override;
    // The proposal is ignored: the insets keep the tab bar's room.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    // Bottom: the tab bar's height, less the navigation bar's on the tablet in landscape.
    void updateInsets();
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;
};
