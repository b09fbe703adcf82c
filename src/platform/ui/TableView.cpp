/*
 * Shows rows in sections on top of a collection view: a layout of its own stacks the frames, and
 * an adapter passes the collection view's questions on to the table's data source and delegate.
 * Row changes, alone or gathered between beginUpdates() and endUpdates(), are applied against a
 * snapshot of the old frames: the data is reloaded, and the rows then travel from their old frames
 * to the newly prepared ones. Timed steps on the main queue drive that travel until
 * finishRowAnimation() ends it. The data source must already hold the new rows when the changes
 * are applied.
 */
#include "ui/TableView.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/CollectionViewLayout.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewHeaderFooterView.h"

#include <QEasingCurve>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ui {

namespace {

const QString kHeaderFooterIdentifier = QStringLiteral("TableViewHeaderFooterView");
// Section heights a table starts with; the plain one serves headers and footers alike.
constexpr double kPlainSectionHeight = 28;
constexpr double kGroupedHeaderHeight = 35;
constexpr double kGroupedFooterHeight = 17;
// About the rate of the platform's view animations.
constexpr double kStepInterval = 1.0 / 60;

// Moves position and size in a straight line, with 0 giving `from` and 1 giving `to`: a top going
// from 44 to 88 is at 66 for progress 0.5.
QRectF mix(const QRectF& from, const QRectF& to, double progress)
{
    const auto lerp = [progress](double a, double b) { return a + (b - a) * progress; };
    return QRectF(lerp(from.x(), to.x()), lerp(from.y(), to.y()), lerp(from.width(), to.width()),
                  lerp(from.height(), to.height()));
}

using SupplementaryKey = QPair<QString, qsizetype>;

} // namespace

// Rows under each other, each section between its header and its footer, the
// table's header view above all and its footer view below.
class TableView::Layout : public CollectionViewLayout {
public:
    // The cast holds because the table's constructor makes this layout for its own use. Without a
    // collection view the result is null, which prepareLayout() checks.
    TableView* table() const { return static_cast<TableView*>(collectionView()); }

    // Walks the sections from top to bottom with y as the lower edge so far. Elements are appended
    // in that order, which keeps the list sorted for the binary search in
    // layoutAttributesForElementsInRect(); the two hashes find an element's place in the list by
    // its index path or by its kind and section.
    void prepareLayout() override
    {
        m_attributes.clear();
        m_rows.clear();
        m_supplementary.clear();
        TableView* view = table();
        if (!view)
            return;
        TableViewDelegate* delegate = view->m_tableDelegate;
        TableViewDataSource* dataSource = view->m_tableDataSource;
        const bool grouped = view->m_style == Style::Grouped;
        const double width = view->bounds().width();
        m_preparedWidth = width;

        // Returns the height it has used up, so that the caller can add it to y. A height of 0 or
        // less adds no element at all, and the section then has no such view.
        const auto addSupplementary = [&](const QString& kind, qsizetype section, double y, double height) {
            if (height <= 0)
                return 0.0;
            auto attributes = CollectionViewLayoutAttributes::forSupplementaryView(kind, IndexPath::forRow(0, section));
            attributes->frame = QRectF(0, y, width, height);
            // The size before the append is the index the new element is about to get, so this
            // line has to stay ahead of the append.
            m_supplementary.insert({kind, section}, m_attributes.size());
            m_attributes.append(attributes);
            return height;
        };
        // The delegate's answer wins, even when it is 0. Otherwise a grouped table uses its own
        // height in any case, a plain one only for a section with a title: an untitled header
        // takes 35 in a new grouped table and 0 in a plain one.
        const auto sectionHeight = [&](std::optional<double> asked, double own, bool titled) {
            if (asked)
                return *asked;
            return grouped || titled ? own : 0.0;
        };

        double y = view->m_tableHeaderView ? view->m_tableHeaderView->frame().height() : 0;
        const qsizetype sections = view->numberOfSections();
        for (qsizetype section = 0; section < sections; ++section) {
            // Only a null title counts as none; an empty but non-null string still reserves the
            // height.
            const bool headerTitled = dataSource && !dataSource->titleForHeaderInSection(*view, section).isNull();
            const bool footerTitled = dataSource && !dataSource->titleForFooterInSection(*view, section).isNull();
            y += addSupplementary(elementKindSectionHeader, section, y,
                                  sectionHeight(delegate ? delegate->heightForHeaderInSection(*view, section)
                                                         : std::nullopt,
                                                view->m_sectionHeaderHeight, headerTitled));
            const qsizetype rows = view->numberOfItemsInSection(section);
            for (qsizetype row = 0; row < rows; ++row) {
                const IndexPath indexPath = IndexPath::forRow(row, section);
                const double height = (delegate ? delegate->heightForRowAtIndexPath(*view, indexPath) : std::nullopt)
                                          .value_or(view->m_rowHeight);
                auto attributes = CollectionViewLayoutAttributes::forCell(indexPath);
                // A negative height becomes 0, and y below grows by this corrected height.
                // Otherwise the bottoms could decrease and the binary search would miss rows.
                attributes->frame = QRectF(0, y, width, std::max(0.0, height));
                m_rows.insert(indexPath, m_attributes.size());
                m_attributes.append(attributes);
                y += attributes->frame.height();
            }
            y += addSupplementary(elementKindSectionFooter, section, y,
                                  sectionHeight(delegate ? delegate->heightForFooterInSection(*view, section)
                                                         : std::nullopt,
                                                view->m_sectionFooterHeight, footerTitled));
        }
        // The table's header and footer views are not elements of the layout. It only leaves room
        // for them, and layoutSubviews() puts the footer view at this position.
        m_footerY = y;
        y += view->m_tableFooterView ? view->m_tableFooterView->frame().height() : 0;
        m_contentSize = QSizeF(width, y);
    }

    QSizeF collectionViewContentSize() const override { return m_contentSize; }

    QList<LayoutAttributesPtr> layoutAttributesForElementsInRect(const QRectF& rect) const override
    {
        QList<LayoutAttributesPtr> result;
        // Elements on their way may show where their prepared frames do not.
        const QRectF area = rect.adjusted(0, -m_reach, 0, m_reach);
        // Finds the first element that ends below the top of the area. With rows of 44 and an area
        // starting at 100 the bottoms are 44, 88, 132, so the search begins at the third row.
        const auto begin = std::upper_bound(m_attributes.cbegin(), m_attributes.cend(), area.top(),
                                            [](double top, const LayoutAttributesPtr& a) { return top < a->frame.bottom(); });
        // The tops never decrease either, so the first element starting below the area ends the
        // loop.
        for (auto it = begin; it != m_attributes.cend() && (*it)->frame.top() <= area.bottom(); ++it) {
            // A rectangle without height intersects nothing, so rows of height 0 are left out
            // here.
            if (!(*it)->frame.intersects(area))
                continue;
            // animate() changes the frame, so it works on a copy: the prepared frame is the goal
            // from which every later step is computed again.
            LayoutAttributesPtr attributes = (*it)->copy();
            animate(*attributes);
            // The widened area lets in candidates that are elsewhere at the moment, so the frame
            // of the moment is checked against the rectangle really asked for.
            if (attributes->frame.intersects(rect))
                result.append(attributes);
        }
        return result;
    }

    LayoutAttributesPtr layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override
    {
        // Gives the prepared frame, which during an animation is where the row ends up and not
        // where it shows.
        const qsizetype index = m_rows.value(indexPath, -1);
        return index < 0 ? nullptr : m_attributes.at(index)->copy();
    }

    LayoutAttributesPtr layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                   const IndexPath& indexPath) const override
    {
        // A section has at most one view of each kind, so the row of the index path plays no part.
        const qsizetype index = m_supplementary.value({kind, indexPath.section()}, -1);
        return index < 0 ? nullptr : m_attributes.at(index)->copy();
    }

    bool shouldInvalidateLayoutForBoundsSize(const QSizeF& newSize) const override
    {
        // The frames depend on the width alone; a change of height leaves them valid. The initial
        // -1 differs from any real width.
        return newSize.width() != m_preparedWidth;
    }

    double footerY() const { return m_footerY; }

    // Where an element starts while the rows animate to the prepared frames.
    struct Start {
        QRectF frame;
        double alpha = 1;
    };
    // Keyed by the row and section numbers after the change, as the prepared frames are. An
    // element without an entry stands still at its prepared frame.
    struct Starts {
        QHash<IndexPath, Start> rows;
        QHash<SupplementaryKey, Start> supplementary;
        bool isEmpty() const { return rows.isEmpty() && supplementary.isEmpty(); }
    };
    // Needs the layout prepared for the new rows, since the reach is measured against their
    // frames. Progress goes back to 0, so the next layout pass shows the elements where they
    // start.
    void setStarts(Starts starts)
    {
        m_starts = std::move(starts);
        m_progress = 0;
        m_reach = 0;
        // The larger of the distances that the top and the bottom edge travel. A row of constant
        // height going from top 132 to top 44 has a reach of 88, so a query must look 88 further
        // up and down to find it on its way.
        const auto reachOf = [](const Start& start, const QRectF& end) {
            return std::max(std::abs(start.frame.top() - end.top()), std::abs(start.frame.bottom() - end.bottom()));
        };
        for (auto it = m_starts.rows.cbegin(); it != m_starts.rows.cend(); ++it)
            if (const qsizetype index = m_rows.value(it.key(), -1); index >= 0)
                m_reach = std::max(m_reach, reachOf(it.value(), m_attributes.at(index)->frame));
        for (auto it = m_starts.supplementary.cbegin(); it != m_starts.supplementary.cend(); ++it)
            if (const qsizetype index = m_supplementary.value(it.key(), -1); index >= 0)
                m_reach = std::max(m_reach, reachOf(it.value(), m_attributes.at(index)->frame));
    }
    void setProgress(double progress) { m_progress = progress; }
    void clearStarts()
    {
        // Without starts the elements show at their prepared frames, and queries need not look
        // beyond the given rectangle.
        m_starts = {};
        m_reach = 0;
        m_progress = 1;
    }

    // The prepared frames of the rows and of the supplementary views.
    QHash<IndexPath, QRectF> rowFrames() const
    {
        QHash<IndexPath, QRectF> frames;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            frames.insert(it.key(), m_attributes.at(it.value())->frame);
        return frames;
    }
    QHash<SupplementaryKey, QRectF> supplementaryFrames() const
    {
        QHash<SupplementaryKey, QRectF> frames;
        for (auto it = m_supplementary.cbegin(); it != m_supplementary.cend(); ++it)
            frames.insert(it.key(), m_attributes.at(it.value())->frame);
        return frames;
    }

private:
    // The element of the moment: between its start and its prepared frame.
    void animate(CollectionViewLayoutAttributes& attributes) const
    {
        // Stays null for an element that does not move, whose attributes are then left as
        // prepared.
        const Start* start = nullptr;
        if (attributes.representedElementCategory == CollectionViewLayoutAttributes::ElementCategory::Cell) {
            const auto it = m_starts.rows.constFind(attributes.indexPath);
            start = it == m_starts.rows.cend() ? nullptr : &*it;
        } else {
            const auto it = m_starts.supplementary.constFind({attributes.representedElementKind, attributes.indexPath.section()});
            start = it == m_starts.supplementary.cend() ? nullptr : &*it;
        }
        if (!start)
            return;
        // The incoming frame and alpha are the prepared ones, the goal at progress 1. Calling this
        // twice on the same attributes would therefore give a wrong place.
        attributes.frame = mix(start->frame, attributes.frame, m_progress);
        attributes.alpha = start->alpha + (attributes.alpha - start->alpha) * m_progress;
    }

    // Rows and supplementary views in order; their bottoms never decrease.
    QList<LayoutAttributesPtr> m_attributes;
    // Both hashes hold indexes into m_attributes, so they are valid only together with the list of
    // the same prepareLayout() run.
    QHash<IndexPath, qsizetype> m_rows;
    QHash<QPair<QString, qsizetype>, qsizetype> m_supplementary;
    QSizeF m_contentSize;
    double m_preparedWidth = -1;
    double m_footerY = 0;
    Starts m_starts;
    double m_progress = 1;
    // How far an element of the moment may be from its prepared frame.
    double m_reach = 0;
};

// Answers the collection view's questions with the table's data source and delegate.
class TableView::Adapter : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    explicit Adapter(TableView& table) : m_table(table) {}

    qsizetype numberOfSectionsInCollectionView(CollectionView&) override
    {
        return m_table.m_tableDataSource ? m_table.m_tableDataSource->numberOfSectionsInTableView(m_table) : 0;
    }
    qsizetype numberOfItemsInSection(CollectionView&, qsizetype section) override
    {
        return m_table.m_tableDataSource ? m_table.m_tableDataSource->numberOfRowsInSection(m_table, section) : 0;
    }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override
    {
        if (!m_table.m_tableDataSource)
            return nullptr;
        TableViewCell* cell = m_table.m_tableDataSource->cellForRowAtIndexPath(m_table, indexPath);
        // Set each time a cell is handed out, because a reused cell may still carry the colour
        // from before a change; setSeparatorStyle() reaches only the visible cells. An empty
        // colour stands for no line.
        if (cell)
            cell->setSeparatorColor(m_table.m_separatorStyle == SeparatorStyle::SingleLine ? m_table.m_separatorColor
                                                                                            : Color());
        return cell;
    }
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView&, const QString& kind,
                                                              const IndexPath& indexPath) override
    {
        // The cast holds because the constructor registers this class for both kinds under the
        // same identifier.
        auto* view = static_cast<TableViewHeaderFooterView*>(
            m_table.dequeueReusableSupplementaryViewOfKind(kind, kHeaderFooterIdentifier, indexPath));
        const bool footer = kind == elementKindSectionFooter;
        const qsizetype section = indexPath.section();
        view->setTitleStyle(m_table.m_style == Style::Grouped, footer);
        TableViewDelegate* delegate = m_table.m_tableDelegate;
        View* custom = delegate ? (footer ? delegate->viewForFooterInSection(m_table, section)
                                          : delegate->viewForHeaderInSection(m_table, section))
                                : nullptr;
        // Also called with null, so that a reused view does not keep the custom view of another
        // section. Only without a custom view is the title asked for.
        view->setCustomView(custom);
        if (!custom && m_table.m_tableDataSource)
            view->textLabel()->setText(footer ? m_table.m_tableDataSource->titleForFooterInSection(m_table, section)
                                              : m_table.m_tableDataSource->titleForHeaderInSection(m_table, section));
        return view;
    }

    bool shouldHighlightItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override
    {
        return !m_table.m_tableDelegate || m_table.m_tableDelegate->shouldHighlightRowAtIndexPath(m_table, indexPath);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override
    {
        if (m_table.m_tableDelegate)
            m_table.m_tableDelegate->didSelectRowAtIndexPath(m_table, indexPath);
    }
    void didDeselectItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override
    {
        if (m_table.m_tableDelegate)
            m_table.m_tableDelegate->didDeselectRowAtIndexPath(m_table, indexPath);
    }
    void willDisplayCell(CollectionView&, CollectionViewCell& cell, const IndexPath& indexPath) override
    {
        // A cell of another class is not reported, as the delegate's call takes a TableViewCell.
        auto* tableCell = qobject_cast<TableViewCell*>(&cell);
        if (tableCell && m_table.m_tableDelegate)
            m_table.m_tableDelegate->willDisplayCell(m_table, *tableCell, indexPath);
    }
    void willDisplaySupplementaryView(CollectionView&, CollectionReusableView& view, const QString& kind,
                                      const IndexPath& indexPath) override
    {
        if (!m_table.m_tableDelegate)
            return;
        if (kind == elementKindSectionFooter)
            m_table.m_tableDelegate->willDisplayFooterView(m_table, view, indexPath.section());
        else
            m_table.m_tableDelegate->willDisplayHeaderView(m_table, view, indexPath.section());
    }

private:
    TableView& m_table;
};

// The frames and row counts before a change, to animate from.
struct TableView::Snapshot {
    QHash<IndexPath, QRectF> rows;
    QHash<SupplementaryKey, QRectF> supplementary;
    // The counts before the change, by section. They let oldRow() in startAnimation() find which
    // old row a staying row was, and tell how many rows of a reloaded section go out.
    QList<qsizetype> rowCounts;
};

struct TableView::Animation {
    // A deleted row's cell on its way out.
    struct Leaving {
        // Guarded, since the cell may be deleted while it is on its way; the steps then pass over
        // it.
        QPointer<CollectionViewCell> cell;
        RowAnimation animation;
        // The section's number before the change, under which the height of its going rows is
        // summed up.
        qsizetype section;
        QRectF from;
        QRectF to;
        double fromAlpha = 1;
        double toAlpha = 1;
    };
    qint64 start = 0; // the clock's elapsed milliseconds
    QList<Leaving> leaving;
    Clock::TimerId step = 0;
    // True while `step` names a call still to come; only then is there something to cancel.
    bool stepScheduled = false;
};

TableView::TableView(const QRectF& frame, Style style)
    : TableView(frame, style, std::make_shared<Layout>())
{
}

// Takes the layout as a parameter so that the base class and m_tableLayout share one object. The
// base is initialised first, so moving the pointer into the member afterwards is fine.
TableView::TableView(const QRectF& frame, Style style, std::shared_ptr<Layout> layout)
    : CollectionView(frame, layout)
    , m_style(style)
    , m_tableLayout(std::move(layout))
    , m_adapter(std::make_unique<Adapter>(*this))
    , m_sectionHeaderHeight(style == Style::Grouped ? kGroupedHeaderHeight : kPlainSectionHeight)
    , m_sectionFooterHeight(style == Style::Grouped ? kGroupedFooterHeight : kPlainSectionHeight)
{
    setBackgroundColor(style == Style::Grouped ? Color::fromWhite(0.94f) : Color::whiteColor());
    registerSupplementaryViewClass<TableViewHeaderFooterView>(elementKindSectionHeader, kHeaderFooterIdentifier);
    registerSupplementaryViewClass<TableViewHeaderFooterView>(elementKindSectionFooter, kHeaderFooterIdentifier);
    // The qualified calls reach the base class setters, which the table's own setters of the same
    // name hide. The collection view talks to the adapter for good; setDataSource() and
    // setDelegate() of the table only change whom the adapter asks.
    CollectionView::setDataSource(m_adapter.get());
    CollectionView::setDelegate(m_adapter.get());
    // Scroll events are meant for the table's delegate, which setDelegate() enters here later, and
    // not for the adapter.
    setScrollViewDelegate(nullptr);
}

// The adapter is a member and is destroyed before the base class part, so the base class must have
// let go of it as its delegate by then.
TableView::~TableView()
{
    if (m_animation && m_animation->stepScheduled)
        cancelDispatch(m_animation->step);
    // The views still shown may call back while they go.
    CollectionView::setDelegate(nullptr);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_tableDataSource = dataSource;
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    // The delegate may answer with other heights, so the layout is computed again. The data is not
    // reloaded here.
    m_tableDelegate = delegate;
    setScrollViewDelegate(delegate);
    m_tableLayout->invalidateLayout();
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    m_tableLayout->invalidateLayout();
}

void TableView::setSectionHeaderHeight(double height)
{
    m_sectionHeaderHeight = height;
    m_tableLayout->invalidateLayout();
}

void TableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = height;
    m_tableLayout->invalidateLayout();
}

void TableView::setTableHeaderView(View* view)
{
    // The same view again: the rows move to its new height.
    if (view == m_tableHeaderView) {
        m_tableLayout->invalidateLayout();
        return;
    }
    // The table owns the view and deletes the one it replaces; a caller who wants to keep the old
    // view calls takeTableHeaderView() first.
    delete m_tableHeaderView;
    m_tableHeaderView = view;
    if (view)
        addSubview(view);
    m_tableLayout->invalidateLayout();
}

void TableView::setTableFooterView(View* view)
{
    if (view == m_tableFooterView)
        return;
    delete m_tableFooterView;
    m_tableFooterView = view;
    if (view)
        addSubview(view);
    m_tableLayout->invalidateLayout();
}

View* TableView::takeTableHeaderView()
{
    // Ownership goes to the caller. With the member cleared, neither a later setTableHeaderView()
    // nor layoutSubviews() touches the view again.
    View* view = std::exchange(m_tableHeaderView, nullptr);
    if (view)
        view->removeFromSuperview();
    m_tableLayout->invalidateLayout();
    return view;
}

View* TableView::takeTableFooterView()
{
    // As with the header view, the caller owns the result, which is null when there was no footer
    // view.
    View* view = std::exchange(m_tableFooterView, nullptr);
    if (view)
        view->removeFromSuperview();
    m_tableLayout->invalidateLayout();
    return view;
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    // Only visible cells need the colour now; the others get it from the adapter when they are
    // next handed out.
    for (TableViewCell* cell : visibleCells())
        cell->setSeparatorColor(style == SeparatorStyle::SingleLine ? m_separatorColor : Color());
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    // Applies the unchanged style once more, which brings the new colour to the visible cells.
    setSeparatorStyle(m_separatorStyle);
}

void TableView::registerCellClass(CellFactory factory, const QString& reuseIdentifier)
{
    // The wrapper turns a factory for table cells into one for the base class, whose factories
    // return CollectionViewCell.
    CollectionView::registerCellClass([factory = std::move(factory)]() -> CollectionViewCell* { return factory(); },
                                      reuseIdentifier);
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& reuseIdentifier)
{
    // The pool is tried first, even for an identifier without a registered class. If it has
    // nothing and no class is registered either, the result is null and the caller has to make the
    // cell itself.
    if (auto* cell = qobject_cast<TableViewCell*>(dequeuePooledCell(reuseIdentifier)))
        return cell;
    if (!hasRegisteredCellClass(reuseIdentifier))
        return nullptr;
    return qobject_cast<TableViewCell*>(dequeueReusableCellWithReuseIdentifier(reuseIdentifier, IndexPath()));
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath& indexPath)
{
    // Unlike the variant without an index path, this one requires a registered class; the
    // assertion is checked in debug builds only.
    Q_ASSERT_X(hasRegisteredCellClass(reuseIdentifier), "dequeueReusableCellWithIdentifier",
               "no cell class registered for the identifier");
    return qobject_cast<TableViewCell*>(dequeueReusableCellWithReuseIdentifier(reuseIdentifier, indexPath));
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    return qobject_cast<TableViewCell*>(cellForItemAtIndexPath(indexPath));
}

IndexPath TableView::indexPathForCell(const TableViewCell* cell) const { return CollectionView::indexPathForCell(cell); }

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> cells;
    for (CollectionViewCell* cell : CollectionView::visibleCells()) {
        if (auto* tableCell = qobject_cast<TableViewCell*>(cell))
            cells.append(tableCell);
    }
    return cells;
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    const LayoutAttributesPtr attributes = layoutAttributesForItemAtIndexPath(indexPath);
    // A row the layout does not know gives a null rectangle.
    return attributes ? attributes->frame : QRectF();
}

IndexPath TableView::indexPathForSelectedRow() const
{
    const QList<IndexPath> selected = indexPathsForSelectedItems();
    // With several rows selected the topmost one is returned, whatever order the collection view
    // lists them in. Without a selection the index path is empty.
    return selected.isEmpty() ? IndexPath() : *std::min_element(selected.cbegin(), selected.cend());
}

void TableView::layoutSubviews()
{
    // The base class goes first, because the footer's position is read from the prepared layout.
    // Both views keep their own height and are only stretched to the table's width.
    CollectionView::layoutSubviews();
    const double width = bounds().width();
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame(QRectF(0, 0, width, m_tableHeaderView->frame().height()));
    if (m_tableFooterView)
        m_tableFooterView->setFrame(QRectF(0, m_tableLayout->footerY(), width, m_tableFooterView->frame().height()));
}

void TableView::beginUpdates()
{
    // Only the outermost call records the state before the changes. Nested pairs just count, so
    // their changes join the outer ones and are applied together.
    if (m_updateDepth++ > 0)
        return;
    m_rowsBeforeUpdates.clear();
    const qsizetype sections = numberOfSections();
    for (qsizetype section = 0; section < sections; ++section)
        m_rowsBeforeUpdates.append(numberOfItemsInSection(section));
    // Changes left over from before must not count towards this pair, or the check at its end
    // would expect wrong numbers.
    m_rowChanges.clear();
    m_insertedRows.clear();
    m_deletedRows.clear();
    m_reloadedSections.clear();
    m_updatesPending = false;
    takeSnapshot();
}

void TableView::endUpdates()
{
    // A call without a matching beginUpdates() is ignored, and an inner one only lowers the depth.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // A pair without any noted change reloads nothing and just drops its snapshot.
    if (m_updatesPending)
        applyUpdates(true);
    m_snapshot.reset();
}

void TableView::noteChange()
{
    // Inside a pair the change is only remembered. Outside, each call is applied at once with its
    // own snapshot and without the count check, since only beginUpdates() records the counts for
    // it.
    if (m_updateDepth > 0) {
        m_updatesPending = true;
        return;
    }
    // The data source has changed already; the prepared layout still shows the rows
    // before it.
    m_rowChanges.clear();
    takeSnapshot();
    applyUpdates(false);
    m_snapshot.reset();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation)
{
    for (const IndexPath& indexPath : indexPaths) {
        // Keeps the net change per section for the check in applyUpdates(): two rows inserted and
        // one deleted make +1. The index paths use the row numbers after all changes.
        ++m_rowChanges[indexPath.section()];
        m_insertedRows.insert(indexPath, animation);
    }
    noteChange();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation)
{
    for (const IndexPath& indexPath : indexPaths) {
        --m_rowChanges[indexPath.section()];
        // These index paths use the row numbers from before the changes, by which the snapshot and
        // the visible cells are looked up.
        m_deletedRows.insert(indexPath, animation);
    }
    noteChange();
}

void TableView::reloadSections(const QList<qsizetype>& sections, RowAnimation animation)
{
    // The row counts are left alone here, so within a pair a section whose number of rows changed
    // by a reload alone is logged as a mismatch.
    for (const qsizetype section : sections)
        m_reloadedSections.insert(section, animation);
    noteChange();
}

void TableView::reloadData()
{
    // The starts of a running animation are keyed by row number, and after a reload a number may
    // mean another row. The animation is therefore ended first, which also gives its leaving cells
    // back.
    finishRowAnimation();
    CollectionView::reloadData();
}

void TableView::takeSnapshot()
{
    // Any earlier snapshot goes first, so that when the return below is taken applyUpdates() finds
    // none and reloads without animation.
    m_snapshot.reset();
    // Without a prepared layout there is no picture of the rows before to start from.
    if (!m_tableLayout->isPrepared())
        return;
    // The prepared frames are the end of a running animation: changes start from there.
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->rows = m_tableLayout->rowFrames();
    snapshot->supplementary = m_tableLayout->supplementaryFrames();
    const qsizetype sections = numberOfSections();
    for (qsizetype section = 0; section < sections; ++section)
        snapshot->rowCounts.append(numberOfItemsInSection(section));
    m_snapshot = std::move(snapshot);
}

void TableView::applyUpdates(bool checkCounts)
{
    // Carries out the collected changes in a fixed order: take the cells of deleted rows while the
    // old numbers still apply, reload, then animate from the snapshot. The collected state moves
    // into locals first, so that a change noted by code called from here starts with empty
    // containers.
    m_updatesPending = false;
    const QList<qsizetype> before = m_rowsBeforeUpdates;
    const QHash<qsizetype, qsizetype> changes = m_rowChanges;
    m_rowChanges.clear();
    QHash<IndexPath, RowAnimation> inserted = std::exchange(m_insertedRows, {});
    QHash<IndexPath, RowAnimation> deleted = std::exchange(m_deletedRows, {});
    const QHash<qsizetype, RowAnimation> reloaded = std::exchange(m_reloadedSections, {});
    const std::unique_ptr<Snapshot> snapshot = std::move(m_snapshot);

    // Section reloads during an animation read the rows again and let them move on (a
    // section opened with its rows sliding in may also be reloaded for its footer).
    if (m_animation && inserted.isEmpty() && deleted.isEmpty()) {
        // The base class version, because the table's own reloadData() would end the animation
        // that is to run on.
        CollectionView::reloadData();
        return;
    }
    // Nothing is lost by ending it now, since the snapshot already holds the frames where it was
    // heading.
    finishRowAnimation();
    // A reloaded section without row changes of its own goes out and comes in whole.
    if (snapshot && m_tableDataSource) {
        const qsizetype sections = m_tableDataSource->numberOfSectionsInTableView(*this);
        // A section that had 3 rows and now has 2 gets rows 0 to 2 as deleted and rows 0 and 1 as
        // inserted, with the animation given for the reload. A section number that no longer
        // exists only has rows going out.
        for (auto it = reloaded.cbegin(); it != reloaded.cend(); ++it) {
            const qsizetype section = it.key();
            const auto inSection = [section](const IndexPath& indexPath) { return indexPath.section() == section; };
            // With row changes of its own the section has rows that stay, and marking all of them
            // as gone and new would stop these from moving to their new places.
            if (std::any_of(inserted.keyBegin(), inserted.keyEnd(), inSection)
                || std::any_of(deleted.keyBegin(), deleted.keyEnd(), inSection))
                continue;
            for (qsizetype row = 0; row < snapshot->rowCounts.value(section); ++row)
                deleted.insert(IndexPath::forRow(row, section), it.value());
            if (section < sections)
                for (qsizetype row = 0; row < m_tableDataSource->numberOfRowsInSection(*this, section); ++row)
                    inserted.insert(IndexPath::forRow(row, section), it.value());
        }
    }

    // The cells of deleted rows stay ours until they have gone.
    QList<Animation::Leaving> leaving;
    if (snapshot) {
        for (auto it = deleted.cbegin(); it != deleted.cend(); ++it) {
            // Taken out before the reload, while the old index path still finds it. A deleted row
            // out of sight has no cell and nothing to show leaving.
            CollectionViewCell* cell = takeVisibleCell(it.key());
            if (!cell)
                continue;
            // From where the row ends up before the changes, a running animation's end.
            const QRectF from = snapshot->rows.value(it.key(), cell->frame());
            cell->setFrame(from);
            cell->setAlpha(1);
            // The goal equals the start for now; startAnimation() fills it in once the heights of
            // all going rows are known.
            leaving.append({cell, it.value(), it.key().section(), from, from, 1, 1});
        }
    }
    CollectionView::reloadData();
    // Without a snapshot the new rows simply stand in place after the reload.
    if (snapshot) {
        auto animation = std::make_unique<Animation>();
        animation->leaving = std::move(leaving);
        m_animation = std::move(animation);
        startAnimation(*snapshot, inserted, deleted);
    }

    // The check needs the counts from beginUpdates() and compares sections by number, so it is
    // skipped when the number of sections has changed.
    if (!checkCounts || !m_tableDataSource || before.size() != m_tableDataSource->numberOfSectionsInTableView(*this))
        return;
    for (qsizetype section = 0; section < before.size(); ++section) {
        // With 5 rows before, 2 inserted and 1 deleted, 6 are expected. A mismatch is only logged;
        // the table has been reloaded from the data source regardless.
        const qsizetype expected = before.at(section) + changes.value(section);
        const qsizetype now = m_tableDataSource->numberOfRowsInSection(*this, section);
        if (now != expected)
            MZR_LOG_ERROR(QStringLiteral("section %1 has %2 rows after the updates, %3 expected")
                              .arg(section)
                              .arg(now)
                              .arg(expected));
    }
}

void TableView::startAnimation(const Snapshot& before, const QHash<IndexPath, RowAnimation>& inserted,
                               const QHash<IndexPath, RowAnimation>& deleted)
{
    // The new frames must exist before they can serve as goals, and the reload has not necessarily
    // computed them yet.
    prepareLayoutIfNeeded();
    const QHash<IndexPath, QRectF> rows = m_tableLayout->rowFrames();
    const double width = bounds().width();

    // Per section: the rows that come (new numbers) and go (old numbers), and their heights.
    QHash<qsizetype, QList<qsizetype>> comingRows;
    QHash<qsizetype, QList<qsizetype>> goingRows;
    QHash<qsizetype, double> comingHeight;
    QHash<qsizetype, double> goingHeight;
    for (auto it = inserted.cbegin(); it != inserted.cend(); ++it) {
        comingRows[it.key().section()].append(it.key().row());
        // An index path without a prepared frame yields an empty rectangle and adds no height.
        comingHeight[it.key().section()] += rows.value(it.key()).height();
    }
    for (auto it = deleted.cbegin(); it != deleted.cend(); ++it) {
        goingRows[it.key().section()].append(it.key().row());
        goingHeight[it.key().section()] += before.rows.value(it.key()).height();
    }
    // Hash order is arbitrary, while the searches in oldRow() need ascending row numbers.
    for (auto* list : {&comingRows, &goingRows})
        for (auto& section : *list)
            std::sort(section.begin(), section.end());

    // The row before the changes that a staying row was.
    const auto oldRow = [&](const IndexPath& indexPath) {
        const qsizetype section = indexPath.section();
        const QList<qsizetype>& coming = comingRows[section];
        const QList<qsizetype>& going = goingRows[section];
        // First counts the staying rows above this one, then looks for the old row with that many
        // staying rows above it. Example: of five rows, row 1 is deleted and a new row 0 inserted.
        // New row 2 has one coming row above it, so staying is 1; old row 0 uses that up, old row
        // 1 is skipped as going, and old row 2 is the match.
        qsizetype staying = indexPath.row()
            - (std::lower_bound(coming.cbegin(), coming.cend(), indexPath.row()) - coming.cbegin());
        for (qsizetype row = 0; row < before.rowCounts.value(section); ++row) {
            if (std::binary_search(going.cbegin(), going.cend(), row))
                continue;
            if (staying-- == 0)
                return IndexPath::forRow(row, section);
        }
        // Reached when the noted changes do not add up with the real rows. The caller then gives
        // the row no start, and it stands at its new place at once.
        return IndexPath();
    };
    // Where a coming row starts (a going row ends): Top and Bottom by the height of the
    // section's coming (going) rows, so that they move as one block.
    const auto moved = [width](const QRectF& frame, RowAnimation animation, double height) {
        // If two rows of 44 come in with Top, each one starts 88 higher, so they keep their order
        // and distance on the way.
        switch (animation) {
        case RowAnimation::Top:
            return Layout::Start{frame.translated(0, -height), 1};
        case RowAnimation::Bottom:
            return Layout::Start{frame.translated(0, height), 1};
        case RowAnimation::Left:
            return Layout::Start{frame.translated(-width, 0), 1};
        case RowAnimation::Right:
            return Layout::Start{frame.translated(width, 0), 1};
        case RowAnimation::None:
            return Layout::Start{frame, 1};
        // These share one effect: the row stays in place and only its opacity changes, starting
        // from 0 for coming rows and ending there for going ones.
        case RowAnimation::Fade:
        case RowAnimation::Middle:
        case RowAnimation::Automatic:
            break;
        }
        return Layout::Start{frame, 0};
    };

    Layout::Starts starts;
    // Coming rows start where their animation puts them, staying rows at the frame of the old row
    // they were.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const auto coming = inserted.constFind(it.key());
        Layout::Start start{it.value(), 1};
        if (coming != inserted.cend()) {
            start = moved(it.value(), *coming, comingHeight.value(it.key().section()));
        } else {
            const IndexPath was = oldRow(it.key());
            if (was.isEmpty() || !before.rows.contains(was))
                continue;
            start.frame = before.rows.value(was);
        }
        // Rows that do not change get no start. An empty collection thus shows below that there is
        // nothing to animate.
        if (start.frame != it.value() || start.alpha != 1)
            starts.rows.insert(it.key(), start);
    }
    const QHash<SupplementaryKey, QRectF> supplementary = m_tableLayout->supplementaryFrames();
    for (auto it = supplementary.cbegin(); it != supplementary.cend(); ++it) {
        // Headers and footers are matched by kind and section number. One that had no frame before
        // appears in its place at once.
        const auto was = before.supplementary.constFind(it.key());
        if (was != before.supplementary.cend() && *was != it.value())
            starts.supplementary.insert(it.key(), {*was, 1});
    }

    // Deleted rows go the reverse way of rows that come, under the rows that stay; with
    // None they go at once.
    for (qsizetype i = m_animation->leaving.size() - 1; i >= 0; --i) {
        Animation::Leaving& going = m_animation->leaving[i];
        if (!going.cell || going.animation == RowAnimation::None) {
            recycleCell(going.cell);
            // The loop runs from the end, so a removal does not shift the entries still to be
            // visited.
            m_animation->leaving.removeAt(i);
            continue;
        }
        // Uses the same function as coming rows, but its result is the goal here: a row deleted
        // with Top slides up by the height of the section's going rows.
        const Layout::Start end = moved(going.from, going.animation, goingHeight.value(going.section));
        going.to = end.frame;
        going.toAlpha = end.alpha;
        // Puts the cell beneath its siblings, so the rows closing the gap pass over it.
        going.cell->lower();
    }

    // Dropping the animation here matters: while m_animation is set, applyUpdates() takes a
    // section reload for one during a running animation.
    if (starts.isEmpty() && m_animation->leaving.isEmpty()) {
        m_animation.reset();
        return;
    }
    // Only now, with the layout prepared for the new rows, can the starts be measured against it.
    // The layout pass requested below then shows them at progress 0.
    m_tableLayout->setStarts(std::move(starts));
    m_animation->start = Clock::current().elapsedMilliseconds();
    setNeedsLayout();
    scheduleStep();
}

void TableView::scheduleStep()
{
    // With more than a sixtieth of a second left the wait is about 17 ms; with 5 ms left it is 5
    // ms, so the last step falls on the end. The wait is never below 1 ms, even when the time is
    // already over.
    const double elapsed = double(Clock::current().elapsedMilliseconds() - m_animation->start) / 1000.0;
    // Steps at the platform's rate, and one exactly at the end.
    const double wait = std::max(0.001, std::min(kStepInterval, rowAnimationDuration - elapsed));
    // The table may be deleted or the animation ended before the call comes, so both are checked.
    // The flag is cleared before the step runs, because the dispatch is then used up and must not
    // be cancelled.
    QPointer<TableView> self(this);
    m_animation->stepScheduled = true;
    m_animation->step = dispatchMainAfter(wait, [self] {
        if (self && self->m_animation) {
            self->m_animation->stepScheduled = false;
            self->stepAnimation();
        }
    });
}

void TableView::stepAnimation()
{
    // Progress follows the clock and not the number of steps, so a delayed step jumps ahead and
    // the animation does not get longer.
    const double elapsed = double(Clock::current().elapsedMilliseconds() - m_animation->start) / 1000.0;
    if (elapsed >= rowAnimationDuration) {
        finishRowAnimation();
        // Shows the final frames within this step and does not leave them to a later layout pass.
        layoutIfNeeded();
        return;
    }
    // Slow at both ends: after a quarter of the time the rows have covered an eighth of the way,
    // after half the time half of it.
    const double progress = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(elapsed / rowAnimationDuration);
    m_tableLayout->setProgress(progress);
    // Leaving cells no longer belong to the layout, so they are moved by hand with the same
    // progress as the rows the layout places.
    for (const Animation::Leaving& going : m_animation->leaving) {
        if (!going.cell)
            continue;
        going.cell->setFrame(mix(going.from, going.to, progress));
        going.cell->setAlpha(going.fromAlpha + (going.toAlpha - going.fromAlpha) * progress);
    }
    setNeedsLayout();
    layoutIfNeeded();
    scheduleStep();
}

void TableView::finishRowAnimation()
{
    // Callers need not know whether an animation runs; without one nothing happens.
    if (!m_animation)
        return;
    // Moved into a local first, so that m_animation is already null while cells are recycled and a
    // call coming back here returns at once.
    const std::unique_ptr<Animation> animation = std::move(m_animation);
    if (animation->stepScheduled)
        cancelDispatch(animation->step);
    for (const Animation::Leaving& going : animation->leaving)
        if (going.cell)
            recycleCell(going.cell);
    // The remaining rows jump to their prepared frames with the layout pass requested here, also
    // when the animation is cut short.
    m_tableLayout->clearStarts();
    setNeedsLayout();
}

} // namespace platform::ui
