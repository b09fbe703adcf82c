#include "ui/TableView.h"

#include "foundation/Log.h"

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/CollectionViewLayout.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewHeaderFooterView.h"

#include <algorithm>

namespace platform::ui {

namespace {

const QString kHeaderFooterIdentifier = QStringLiteral("TableViewHeaderFooterView");
constexpr double kPlainSectionHeight = 28;
constexpr double kGroupedHeaderHeight = 35;
constexpr double kGroupedFooterHeight = 17;

} // namespace

// Rows under each other, each section between its header and its footer, the
// table's header view above all and its footer view below.
class TableView::Layout : public CollectionViewLayout {
public:
    TableView* table() const { return static_cast<TableView*>(collectionView()); }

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

        const auto addSupplementary = [&](const QString& kind, qsizetype section, double y, double height) {
            if (height <= 0)
                return 0.0;
            auto attributes = CollectionViewLayoutAttributes::forSupplementaryView(kind, IndexPath::forRow(0, section));
            attributes->frame = QRectF(0, y, width, height);
            m_supplementary.insert({kind, section}, m_attributes.size());
            m_attributes.append(attributes);
            return height;
        };
        const auto sectionHeight = [&](std::optional<double> asked, double own, bool titled) {
            if (asked)
                return *asked;
            return grouped || titled ? own : 0.0;
        };

        double y = view->m_tableHeaderView ? view->m_tableHeaderView->frame().height() : 0;
        const qsizetype sections = view->numberOfSections();
        for (qsizetype section = 0; section < sections; ++section) {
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
        m_footerY = y;
        y += view->m_tableFooterView ? view->m_tableFooterView->frame().height() : 0;
        m_contentSize = QSizeF(width, y);
    }

    QSizeF collectionViewContentSize() const override { return m_contentSize; }

    QList<LayoutAttributesPtr> layoutAttributesForElementsInRect(const QRectF& rect) const override
    {
        QList<LayoutAttributesPtr> result;
        const auto begin = std::upper_bound(m_attributes.cbegin(), m_attributes.cend(), rect.top(),
                                            [](double top, const LayoutAttributesPtr& a) { return top < a->frame.bottom(); });
        for (auto it = begin; it != m_attributes.cend() && (*it)->frame.top() <= rect.bottom(); ++it) {
            if ((*it)->frame.intersects(rect))
                result.append((*it)->copy());
        }
        return result;
    }

    LayoutAttributesPtr layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override
    {
        const qsizetype index = m_rows.value(indexPath, -1);
        return index < 0 ? nullptr : m_attributes.at(index)->copy();
    }

    LayoutAttributesPtr layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                   const IndexPath& indexPath) const override
    {
        const qsizetype index = m_supplementary.value({kind, indexPath.section()}, -1);
        return index < 0 ? nullptr : m_attributes.at(index)->copy();
    }

    bool shouldInvalidateLayoutForBoundsSize(const QSizeF& newSize) const override
    {
        return newSize.width() != m_preparedWidth;
    }

    double footerY() const { return m_footerY; }

private:
    // Rows and supplementary views in order; their bottoms never decrease.
    QList<LayoutAttributesPtr> m_attributes;
    QHash<IndexPath, qsizetype> m_rows;
    QHash<QPair<QString, qsizetype>, qsizetype> m_supplementary;
    QSizeF m_contentSize;
    double m_preparedWidth = -1;
    double m_footerY = 0;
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
        if (cell)
            cell->setSeparatorColor(m_table.m_separatorStyle == SeparatorStyle::SingleLine ? m_table.m_separatorColor
                                                                                            : Color());
        return cell;
    }
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView&, const QString& kind,
                                                              const IndexPath& indexPath) override
    {
        auto* view = static_cast<TableViewHeaderFooterView*>(
            m_table.dequeueReusableSupplementaryViewOfKind(kind, kHeaderFooterIdentifier, indexPath));
        const bool footer = kind == elementKindSectionFooter;
        const qsizetype section = indexPath.section();
        view->setTitleStyle(m_table.m_style == Style::Grouped, footer);
        TableViewDelegate* delegate = m_table.m_tableDelegate;
        View* custom = delegate ? (footer ? delegate->viewForFooterInSection(m_table, section)
                                          : delegate->viewForHeaderInSection(m_table, section))
                                : nullptr;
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

TableView::TableView(const QRectF& frame, Style style)
    : TableView(frame, style, std::make_shared<Layout>())
{
}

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
    CollectionView::setDataSource(m_adapter.get());
    CollectionView::setDelegate(m_adapter.get());
    setScrollViewDelegate(nullptr);
}

TableView::~TableView()
{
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

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    for (TableViewCell* cell : visibleCells())
        cell->setSeparatorColor(style == SeparatorStyle::SingleLine ? m_separatorColor : Color());
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    setSeparatorStyle(m_separatorStyle);
}

void TableView::registerCellClass(CellFactory factory, const QString& reuseIdentifier)
{
    CollectionView::registerCellClass([factory = std::move(factory)]() -> CollectionViewCell* { return factory(); },
                                      reuseIdentifier);
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& reuseIdentifier)
{
    if (auto* cell = qobject_cast<TableViewCell*>(dequeuePooledCell(reuseIdentifier)))
        return cell;
    if (!hasRegisteredCellClass(reuseIdentifier))
        return nullptr;
    return qobject_cast<TableViewCell*>(dequeueReusableCellWithReuseIdentifier(reuseIdentifier, IndexPath()));
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath& indexPath)
{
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
    return attributes ? attributes->frame : QRectF();
}

IndexPath TableView::indexPathForSelectedRow() const
{
    const QList<IndexPath> selected = indexPathsForSelectedItems();
    return selected.isEmpty() ? IndexPath() : *std::min_element(selected.cbegin(), selected.cend());
}

void TableView::layoutSubviews()
{
    CollectionView::layoutSubviews();
    const double width = bounds().width();
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame(QRectF(0, 0, width, m_tableHeaderView->frame().height()));
    if (m_tableFooterView)
        m_tableFooterView->setFrame(QRectF(0, m_tableLayout->footerY(), width, m_tableFooterView->frame().height()));
}

void TableView::beginUpdates()
{
    if (m_updateDepth++ > 0)
        return;
    m_rowsBeforeUpdates.clear();
    const qsizetype sections = numberOfSections();
    for (qsizetype section = 0; section < sections; ++section)
        m_rowsBeforeUpdates.append(numberOfItemsInSection(section));
    m_rowChanges.clear();
    m_updatesPending = false;
}

void TableView::endUpdates()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    if (m_updatesPending)
        applyUpdates();
}

void TableView::noteChange()
{
    if (m_updateDepth > 0) {
        m_updatesPending = true;
        return;
    }
    m_rowChanges.clear();
    reloadData();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation /*animation*/)
{
    for (const IndexPath& indexPath : indexPaths)
        ++m_rowChanges[indexPath.section()];
    noteChange();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation /*animation*/)
{
    for (const IndexPath& indexPath : indexPaths)
        --m_rowChanges[indexPath.section()];
    noteChange();
}

void TableView::reloadSections(const QList<qsizetype>& /*sections*/, RowAnimation /*animation*/) { noteChange(); }

void TableView::applyUpdates()
{
    m_updatesPending = false;
    const QList<qsizetype> before = m_rowsBeforeUpdates;
    const QHash<qsizetype, qsizetype> changes = m_rowChanges;
    m_rowChanges.clear();
    reloadData();
    if (!m_tableDataSource || before.size() != m_tableDataSource->numberOfSectionsInTableView(*this))
        return;
    for (qsizetype section = 0; section < before.size(); ++section) {
        const qsizetype expected = before.at(section) + changes.value(section);
        const qsizetype now = m_tableDataSource->numberOfRowsInSection(*this, section);
        if (now != expected)
            MZR_LOG_ERROR(QStringLiteral("section %1 has %2 rows after the updates, %3 expected")
                              .arg(section)
                              .arg(now)
                              .arg(expected));
    }
}

} // namespace platform::ui
