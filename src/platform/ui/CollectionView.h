#pragma once

#include "ui/CollectionViewLayoutAttributes.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

namespace platform::ui {

class CollectionReusableView;
class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;
class CollectionViewLayout;

// A scroll view that shows the elements a layout places: cells, and supplementary
// views such as section headers and footers. Only the elements that meet the
// visible area (plus a margin above and below) exist as views; the others wait in
// pools per reuse identifier and are handed out again by the dequeue calls.
//
// Data source and delegate are held weakly; the layout is shared with whoever made it.
class CollectionView : public ScrollView {
    Q_OBJECT

public:
    static inline const QString elementKindSectionHeader = QStringLiteral("CollectionElementKindSectionHeader");
    static inline const QString elementKindSectionFooter = QStringLiteral("CollectionElementKindSectionFooter");

    // Where scrollToItemAtIndexPath puts the item; vertical and horizontal flags
    // combine (CenteredVertically | CenteredHorizontally = 18).
    enum ScrollPositionFlag {
        ScrollPositionNone = 0,
        ScrollPositionTop = 1 << 0,
        ScrollPositionCenteredVertically = 1 << 1,
        ScrollPositionBottom = 1 << 2,
        ScrollPositionLeft = 1 << 3,
        ScrollPositionCenteredHorizontally = 1 << 4,
        ScrollPositionRight = 1 << 5,
    };
    Q_DECLARE_FLAGS(ScrollPosition, ScrollPositionFlag)

    using CellFactory = std::function<CollectionViewCell*()>;
    using SupplementaryViewFactory = std::function<CollectionReusableView*()>;

    CollectionView(const QRectF& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    CollectionViewLayout* collectionViewLayout() const { return m_layout.get(); }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);

    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CollectionViewDelegate* delegate);

    // --- Reuse -------------------------------------------------------------------
    void registerCellClass(CellFactory factory, const QString& reuseIdentifier);
    template <typename Cell>
    void registerCellClass(const QString& reuseIdentifier)
    {
        registerCellClass([] { return new Cell(); }, reuseIdentifier);
    }
    void registerSupplementaryViewClass(SupplementaryViewFactory factory, const QString& kind,
                                        const QString& reuseIdentifier);
    template <typename ReusableView>
    void registerSupplementaryViewClass(const QString& kind, const QString& reuseIdentifier)
    {
        registerSupplementaryViewClass([] { return new ReusableView(); }, kind, reuseIdentifier);
    }
    // A pooled cell (after prepareForReuse) or a new one from the registered
    // factory; the identifier must be registered.
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& reuseIdentifier,
                                                               const IndexPath& indexPath);
    // Likewise, handed out shown: one the data source hides before it returns it stays
    // hidden through later layout passes until it goes back to its pool.
    CollectionReusableView* dequeueReusableSupplementaryViewOfKind(const QString& kind, const QString& reuseIdentifier,
                                                                   const IndexPath& indexPath);

    // --- Data ----------------------------------------------------------------------
    // Forgets every shown element and asks the data source again at the next layout pass.
    virtual void reloadData();
    // Asks the data source again for these items now (their selection stays); the
    // layout is prepared again, as their sizes may have changed.
    void reloadItemsAtIndexPaths(const QList<IndexPath>& indexPaths);
    // Asks the data source again for these sections' counts, items and supplementary
    // views now (the other sections keep theirs); the layout is prepared again.
    void reloadSections(const QList<qsizetype>& sections);
    qsizetype numberOfSections();
    qsizetype numberOfItemsInSection(qsizetype section);
    // Item changes made inside `updates` (insertions, deletions, moves, given after the
    // data source took the change) take effect together; the counts must add up. They are
    // shown without animation; `completion` runs on a later turn of the main queue with
    // finished true. Outside a batch each change takes effect at once.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion = {});
    void insertItemsAtIndexPaths(const QList<IndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const QList<IndexPath>& indexPaths);
    void moveItemAtIndexPath(const IndexPath& from, const IndexPath& to);

    // --- Elements ------------------------------------------------------------------
    // Prepares the layout when needed.
    LayoutAttributesPtr layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    // The item whose frame holds the point (content coordinates); an empty path when none.
    IndexPath indexPathForItemAtPoint(const QPointF& point);
    // As above, in the layout as last prepared, even for bounds of another size since: what
    // the user saw before a turn or a resize.
    IndexPath indexPathForItemAtPointAsLaidOut(const QPointF& point) const;
    // The bounds' size the layout was last prepared for; empty before the first.
    QSizeF laidOutSize() const { return m_preparedSize; }
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    // The cell shown for the item; nullptr while the item is outside the visible area.
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    IndexPath indexPathForCell(const CollectionViewCell* cell) const;
    CollectionReusableView* supplementaryViewForElementKind(const QString& kind, const IndexPath& indexPath) const;

    void scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated = false);

    // --- Selection -------------------------------------------------------------------
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    QList<IndexPath> indexPathsForSelectedItems() const;
    // Without telling the delegate, as selections made by code never do.
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated = false,
                               ScrollPosition position = ScrollPositionNone);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated = false);

    // How far beyond the visible area elements are kept as views, above and below.
    static constexpr double visibleMargin = 100;

    // For tests and benchmarks: how many views the factories made.
    int numberOfCreatedViews() const { return m_createdViews; }

protected:
    void layoutSubviews() override;
    void contentOffsetDidChange() override;
    void draggingWillBegin() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool hasRegisteredCellClass(const QString& reuseIdentifier) const
    {
        return m_cellFactories.contains(reuseIdentifier);
    }
    // A pooled cell of the identifier (after prepareForReuse), else nullptr.
    CollectionViewCell* dequeuePooledCell(const QString& reuseIdentifier);
    // Takes the shown cell of the item out of the collection's hands, still shown (the
    // delegate hears that it ended displaying); nullptr when none is shown. Give it back
    // with recycleCell().
    CollectionViewCell* takeVisibleCell(const IndexPath& indexPath);
    // Hides a taken cell and pools it for reuse.
    void recycleCell(CollectionViewCell* cell);
    void prepareLayoutIfNeeded();

    // A tap ended on the item; selects it as the selection rules say and tells the
    // delegate. Subclasses that translate the calls override the hooks below.
    virtual void userSelectedItemAtIndexPath(const IndexPath& indexPath);

private:
    struct ElementKey {
        CollectionViewLayoutAttributes::ElementCategory category;
        QString kind;
        IndexPath indexPath;
        bool operator==(const ElementKey& other) const = default;
    };
    friend size_t qHash(const ElementKey& key, size_t seed);

    void reloadCountsIfNeeded();
    void tile();
    CollectionReusableView* makeElement(const CollectionViewLayoutAttributes& attributes);
    // Into its pool, hidden unless the caller hides it later.
    void enqueue(CollectionReusableView* view, bool hide = true);
    void place(CollectionReusableView* view, const CollectionViewLayoutAttributes& attributes);
    void setHighlightedIndexPath(const IndexPath& indexPath);

    std::shared_ptr<CollectionViewLayout> m_layout;
    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;

    QHash<QString, CellFactory> m_cellFactories;
    QHash<QString, SupplementaryViewFactory> m_supplementaryFactories;
    QHash<QString, QList<CollectionReusableView*>> m_pool;
    QHash<ElementKey, CollectionReusableView*> m_visible;
    // The supplementary view last dequeued; tiling clears it before it asks for an element.
    CollectionReusableView* m_handedOut = nullptr;
    // Supplementary views their data source hid as it handed them out: placed but left
    // hidden until they go back to their pool.
    QSet<const CollectionReusableView*> m_hiddenByDataSource;
    int m_createdViews = 0;

    bool m_countsValid = false;
    QList<qsizetype> m_itemCounts;
    // Inside performBatchUpdates: the items each section gains (negative: loses).
    int m_batchDepth = 0;
    QHash<qsizetype, qsizetype> m_batchCountChanges;
    QSizeF m_preparedSize;

    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    QList<IndexPath> m_selected;
    IndexPath m_highlighted;
    IndexPath m_pressed;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CollectionView::ScrollPosition)

} // namespace platform::ui
