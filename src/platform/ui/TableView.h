#pragma once

#include "ui/CollectionView.h"

#include <functional>
#include <memory>

namespace platform::ui {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A list of rows in sections, built on the collection view's reuse: only the rows
// in the visible area (plus a margin) exist as cells. Index paths are (section, row).
//
// Plain tables show a section header only for a section with a title (or a height
// from the delegate); grouped tables put a header and a footer around every section,
// which spaces the sections apart, on a grey background.
//
// The table's own data source and delegate replace the collection ones, which the
// table uses itself; do not set those.
class TableView : public CollectionView {
    Q_OBJECT

public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    // How inserted rows come and deleted rows go while the other rows and the section
    // headers and footers move to their new places. Top: the rows of a section slide in
    // from (out to) the top together, by their joint height; Bottom the same downwards;
    // Left and Right slide in from (out to) that side; Fade and Middle fade in (out) in
    // place; Automatic is Fade; None shows them at once, the other rows still move.
    enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
    // The duration of the row animations on the platform clock, with the ease-in-out pace
    // of view animations.
    static constexpr double rowAnimationDuration = 0.3;
    using CellFactory = std::function<TableViewCell*()>;

    explicit TableView(const QRectF& frame = QRectF(), Style style = Style::Plain);
    ~TableView() override;

    Style style() const { return m_style; }

    TableViewDataSource* dataSource() const { return m_tableDataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_tableDelegate; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    // Used for every section of a grouped table, and for sections with a title in a
    // plain one, unless the delegate answers a height.
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    // Above the first section and below the last, as high as their frames, as wide as
    // the table. The table takes ownership and deletes the one it replaces; setting the
    // same view again makes the table take over its new height.
    View* tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(View* view);
    // Hand the view back to the caller, out of the table, without deleting it; the table
    // has none from then on.
    View* takeTableHeaderView();
    View* takeTableFooterView();
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);

    // --- Cells -------------------------------------------------------------------
    void registerCellClass(CellFactory factory, const QString& reuseIdentifier);
    template <typename Cell>
    void registerCellClass(const QString& reuseIdentifier)
    {
        registerCellClass([] { return new Cell(); }, reuseIdentifier);
    }
    // A pooled cell, else a new one of the registered class, else nullptr: the data
    // source then makes the cell itself (with the identifier, so it is pooled).
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& reuseIdentifier);
    // Always a cell: the identifier must be registered.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath& indexPath);

    // --- Rows --------------------------------------------------------------------
    qsizetype numberOfRowsInSection(qsizetype section) { return numberOfItemsInSection(section); }
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    IndexPath indexPathForRowAtPoint(const QPointF& point) { return indexPathForItemAtPoint(point); }
    IndexPath indexPathForCell(const TableViewCell* cell) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const { return indexPathsForVisibleItems(); }
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths) { reloadItemsAtIndexPaths(indexPaths); }
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated = false)
    {
        scrollToItemAtIndexPath(indexPath, position, animated);
    }

    // --- Changes -------------------------------------------------------------------
    // Insertions, deletions and section reloads between these two are applied together
    // at the outermost endUpdates(); outside them each applies at once. Applying reads
    // the data source again (rows are made anew as they show, selection is cleared); a
    // data source whose new counts do not match the changes is logged as an error.
    // Applying is then animated as the RowAnimation says: index paths, counts and cells
    // are the new ones at once, only the frames and alphas move there. Deleted rows are
    // their old cells, no longer among visibleCells(), until they are gone. A section
    // reload without row changes in that section fades (slides) its old rows out and
    // its new ones in. New changes and a reload end a running animation at its end state.
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    void reloadSections(const QList<qsizetype>& sections, RowAnimation animation);
    bool isAnimatingRows() const { return m_animation != nullptr; }
    // Ends a running row animation at once, as at its end.
    void finishRowAnimation();
    void reloadData() override;

    // --- Selection -----------------------------------------------------------------
    // Selections made by code do not tell the delegate.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated = false,
                              ScrollPosition position = ScrollPositionNone)
    {
        selectItemAtIndexPath(indexPath, animated, position);
    }
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated = false)
    {
        deselectItemAtIndexPath(indexPath, animated);
    }
    // The first selected row; empty when none.
    IndexPath indexPathForSelectedRow() const;
    QList<IndexPath> indexPathsForSelectedRows() const { return indexPathsForSelectedItems(); }

protected:
    void layoutSubviews() override;

private:
    class Adapter;
    class Layout;
    friend class Adapter;
    friend class Layout;

    TableView(const QRectF& frame, Style style, std::shared_ptr<Layout> layout);

    Style m_style;
    std::shared_ptr<Layout> m_tableLayout;
    std::unique_ptr<Adapter> m_adapter;
    TableViewDataSource* m_tableDataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    double m_rowHeight = 44;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight;
    View* m_tableHeaderView = nullptr;
    View* m_tableFooterView = nullptr;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    Color m_separatorColor = Color::fromWhite(0.78f);
    int m_updateDepth = 0;
    bool m_updatesPending = false;
    // Rows per section when the updates began, and the rows the changes add or remove.
    QList<qsizetype> m_rowsBeforeUpdates;
    QHash<qsizetype, qsizetype> m_rowChanges;
    // The rows named by the changes (deleted ones by their old index paths), and the
    // reloaded sections, with their animations.
    QHash<IndexPath, RowAnimation> m_insertedRows;
    QHash<IndexPath, RowAnimation> m_deletedRows;
    QHash<qsizetype, RowAnimation> m_reloadedSections;
    struct Snapshot;
    struct Animation;
    std::unique_ptr<Snapshot> m_snapshot;
    std::unique_ptr<Animation> m_animation;

    void noteChange();
    void applyUpdates(bool checkCounts);
    void takeSnapshot();
    void startAnimation(const Snapshot& before, const QHash<IndexPath, RowAnimation>& inserted,
                        const QHash<IndexPath, RowAnimation>& deleted);
    void scheduleStep();
    void stepAnimation();
};

} // namespace platform::ui
