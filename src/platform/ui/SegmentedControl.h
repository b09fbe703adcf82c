#pragma once

#include "ui/View.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace platform::ui {

class Button;

// A row of equally wide segments of which at most one is selected, outlined and
// filled in the tint colour. A tap on another segment selects it, emits
// valueChanged and runs the actions; choosing in code tells no one.
class SegmentedControl : public View {
    Q_OBJECT

public:
    static constexpr qsizetype NoSegment = -1;

    explicit SegmentedControl(const QStringList& titles = {}, const QRectF& frame = QRectF());

    qsizetype numberOfSegments() const { return qsizetype(m_segments.size()); }
    // An index past the end appends. The selection stays with its segment.
    void insertSegmentWithTitle(const QString& title, qsizetype index, bool animated = false);
    // Removing the selected segment leaves none selected.
    void removeSegmentAtIndex(qsizetype index, bool animated = false);
    void removeAllSegments();
    QString titleForSegmentAtIndex(qsizetype index) const;
    void setTitle(const QString& title, qsizetype index);

    qsizetype selectedSegmentIndex() const;
    // NoSegment or an index out of range clears the selection.
    void setSelectedSegmentIndex(qsizetype index);

    QMetaObject::Connection addTarget(const QObject* context, std::function<void()> action);

    // Equal widths, the whole height, tallest title plus some room.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

Q_SIGNALS:
    void valueChanged(qsizetype selectedSegmentIndex);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void tintColorDidChange() override;

private:
    void segmentTapped(Button* segment);
    void updateColours();

    std::vector<Button*> m_segments;
    Button* m_selected = nullptr;
};

} // namespace platform::ui
