/*
 * Optional sizing answers that a flow layout collects while it prepares. CollectionViewFlowLayout
 * finds this interface by a dynamic_cast of the view's delegate, so a plain CollectionViewDelegate
 * leaves the layout's own values in force. The answers are baked into the stored frames, so a
 * changed answer shows only after the next preparation.
 */
#pragma once

#include "ui/CollectionViewDelegate.h"

#include <QMarginsF>
#include <QSizeF>

#include <optional>

namespace platform::ui {

class CollectionViewLayout;

// Per-item and per-section answers a flow layout asks its collection view's
// delegate for; no answer (nullopt, the default) takes the layout's own value.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // Asked once for each item in every preparation, so keep it cheap for long lists.
    virtual std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView& collectionView, CollectionViewLayout& layout,
                                                         const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)layout;
        (void)indexPath;
        return std::nullopt;
    }
    // Empty margins are an answer too: they remove the layout's inset, while nullopt keeps it.
    virtual std::optional<QMarginsF> insetForSectionAtIndex(CollectionView& collectionView,
                                                            CollectionViewLayout& layout, qsizetype section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView& collectionView,
                                                                           CollectionViewLayout& layout,
                                                                           qsizetype section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    // Only the height counts, as the header spans the full width; zero height gives no header.
    virtual std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView& collectionView,
                                                                  CollectionViewLayout& layout, qsizetype section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForFooterInSection(CollectionView& collectionView,
                                                                  CollectionViewLayout& layout, qsizetype section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
};

} // namespace platform::ui
