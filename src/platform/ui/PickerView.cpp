/*
 * Fills a list widget with the titles of component 0 and reports the user's choice to the
 * delegate. Rows are copied in reloadAllComponents(), which setting the data source or the
 * delegate also runs; later changes in the source show only after another reload.
 */
#include "ui/PickerView.h"

#include "foundation/Device.h"

#include <QListWidget>

namespace platform::ui {

PickerView::PickerView(const QRectF& frame)
    : View(frame)
    , m_font(Font::systemFontOfSize(17))
{
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    // itemClicked and activation come from the user only, unlike currentRowChanged.
    const auto chosen = [this](QListWidgetItem* item) {
        // Both signals end here, so the delegate can hear of the same row more than once, for
        // instance when a clicked row is then activated.
        if (m_delegate && item)
            m_delegate->didSelectRow(*this, m_list->row(item), 0);
    };
    connect(m_list, &QListWidget::itemClicked, this, chosen);
    connect(m_list, &QListWidget::itemActivated, this, chosen);
    applyFont();
    setNeedsLayout();
}

void PickerView::setDataSource(PickerViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    m_delegate = delegate;
    reloadAllComponents();
}

void PickerView::reloadAllComponents()
{
    // clear() loses the selection, so it is kept by index, not by title: row 4 is selected again
    // if the reload gives 5 rows or more, and dropped if it gives 3.
    const int selected = m_list->currentRow();
    m_list->clear();
    if (!m_dataSource || m_dataSource->numberOfComponentsInPickerView(*this) < 1)
        return;
    const int rows = m_dataSource->numberOfRowsInComponent(*this, 0);
    for (int row = 0; row < rows; ++row) {
        // Passing the list as parent appends the item and makes the list its owner. Without a
        // delegate the rows exist with empty titles.
        auto* item = new QListWidgetItem(m_delegate ? m_delegate->titleForRow(*this, row, 0) : QString(), m_list);
        item->setTextAlignment(Qt::AlignCenter);
    }
    if (selected >= 0 && selected < rows)
        m_list->setCurrentRow(selected);
}

int PickerView::numberOfRowsInComponent(int component) const { return component == 0 ? m_list->count() : 0; }

int PickerView::selectedRowInComponent(int component) const { return component == 0 ? m_list->currentRow() : -1; }

void PickerView::selectRow(int row, int component, bool /*animated*/)
{
    if (component != 0)
        return;
    if (row < 0 || row >= m_list->count()) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(row);
    m_list->scrollToItem(m_list->item(row), QAbstractItemView::PositionAtCenter);
}

void PickerView::setFont(const Font& font)
{
    m_font = font;
    applyFont();
}

void PickerView::layoutSubviews()
{
    View::layoutSubviews();
    // Applied at each layout too, so that the text follows a changed device scale.
    applyFont();
    m_list->setGeometry(pixelRectForFrame(bounds(), bounds().topLeft()));
}

void PickerView::applyFont()
{
    QFont font = m_font.toQFont();
    // Points become pixels: 17 at scale 2 gives 34. The minimum of 1 is there because Qt accepts
    // no pixel size of zero.
    font.setPixelSize(qMax(1, qRound(m_font.pointSize() * Device::scale())));
    m_list->setFont(font);
}

} // namespace platform::ui
