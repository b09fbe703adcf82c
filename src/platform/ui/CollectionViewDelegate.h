#pragma once

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

#include <QString>

namespace platform::ui {

class CollectionView;
class CollectionViewCell;
class CollectionReusableView;

// What a collection view tells the object that follows it, besides its scrolling.
// Every call has a default, so a delegate implements only what it needs.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    virtual void didHighlightItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void didUnhighlightItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }
    virtual bool shouldSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    // After a tap selected the item (not for selections made by code).
    virtual void didSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void didDeselectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }
    // Before a cell enters the visible area (plus its margin).
    virtual void willDisplayCell(CollectionView& collectionView, CollectionViewCell& cell, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
    virtual void didEndDisplayingCell(CollectionView& collectionView, CollectionViewCell& cell,
                                      const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
    virtual void willDisplaySupplementaryView(CollectionView& collectionView, CollectionReusableView& view,
                                              const QString& kind, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)view;
        (void)kind;
        (void)indexPath;
    }
};

} // namespace platform::ui
