/*
 * Stacks rows down a scroll view and lays out titled control rows. addRow() only records a row and
 * requests a layout; layoutSubviews() then places the rows in the order they were added, so
 * positions follow each change of the bounds.
 */
#include "MZRDeveloperFormView.h"

MZRDeveloperFormView::MZRDeveloperFormView(const QRectF& frame) : View(frame)
{
    m_scrollView = new platform::ui::ScrollView();
    m_scrollView->setAccessibilityIdentifier(QStringLiteral("contentScrollView"));
    m_scrollView->setAlwaysBounceVertical(true);
    addSubview(m_scrollView);
}

void MZRDeveloperFormView::addRow(platform::ui::View* row, double height)
{
    m_scrollView->addSubview(row);
    m_rows.emplace_back(row, height);
    setNeedsLayout();
}

void MZRDeveloperFormView::layoutSubviews()
{
    const QRectF b = bounds();
    m_scrollView->setFrame(b);
    const double width = qMax(0.0, b.width() - 2 * kMargin);
    double y = kMargin;
    for (const auto& [row, fixedHeight] : m_rows) {
        // A height of 0 asks the row for its own; 10000 stands for unlimited height.
        const double height = fixedHeight > 0 ? fixedHeight : row->sizeThatFits(QSizeF(width, 10000)).height();
        row->setFrame(QRectF(kMargin, y, width, height));
        y += height + kSpacing;
    }
    // Rows of 32 and 40 start at 16 and 56 and leave y at 104, so the content is 120 high.
    m_scrollView->setContentSize(QSizeF(b.width(), y + kMargin));
}

MZRDeveloperFormRowView::MZRDeveloperFormRowView(const QString& title, platform::ui::View* control) : m_control(control)
{
    m_label = new platform::ui::Label();
    m_label->setText(title);
    m_label->setFont(platform::ui::Font::systemFontOfSize(15));
    addSubview(m_label);
    addSubview(control);
}

void MZRDeveloperFormRowView::layoutSubviews()
{
    const QRectF b = bounds();
    const QSizeF controlSize = m_control->sizeThatFits(b.size());
    m_control->setFrame(QRectF(b.width() - controlSize.width(), (b.height() - controlSize.height()) / 2,
                               controlSize.width(), controlSize.height()));
    // The control takes its width first; a title beside a 50 wide control in a 288 wide row gets
    // 230.
    m_label->setFrame(QRectF(0, 0, qMax(0.0, b.width() - controlSize.width() - MZRDeveloperFormView::kSpacing), b.height()));
}
