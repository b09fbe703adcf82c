#pragma once

#include "ui/CollectionReusableView.h"

#include <QPointer>

namespace platform::ui {

class Label;

// A section header or footer of a table view: the section's title in the text
// label, or a view the table's delegate made for the section, which fills it. A plain
// table's title stands on a light grey band; a delegate's view brings its own look.
class TableViewHeaderFooterView : public CollectionReusableView {
    Q_OBJECT

public:
    TableViewHeaderFooterView();
    ~TableViewHeaderFooterView() override;

    Label* textLabel() const { return m_textLabel; }
    View* customView() const { return m_customView.data(); }
    // Takes ownership. The previous one is deleted on the next main-queue turn, unless
    // it was placed in another view by then (a delegate that keeps its footer view), or
    // with this view when that goes first.
    void setCustomView(View* view);
    // Titles of grouped tables stand at the bottom of a header, small and grey;
    // footers put their titles at the top.
    void setTitleStyle(bool grouped, bool footer);

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void updateBackground();

    Label* m_textLabel = nullptr;
    QPointer<View> m_customView;
    // Replaced views waiting for their turn to go, in no view meanwhile.
    QList<QPointer<View>> m_replaced;
    bool m_grouped = false;
    bool m_footer = false;
};

} // namespace platform::ui
