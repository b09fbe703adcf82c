#pragma once

#include "ui/View.h"

namespace platform::ui {

class CollectionViewLayoutAttributes;

// A view a collection or table view places and reuses: cells, headers, footers. Made
// by the factory registered for its reuse identifier, kept in a pool while off
// screen and handed out again by the dequeue calls.
class CollectionReusableView : public View {
    Q_OBJECT

public:
    explicit CollectionReusableView(const QRectF& frame = QRectF());

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Set by the collection view when it makes the view.
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    // Before a pooled view is handed out again; subclasses reset what one element
    // left behind and call the base.
    virtual void prepareForReuse() {}
    // The layout placed the view; the frame is already set. Layouts with their own
    // attributes classes hand over their extra values here.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

private:
    QString m_reuseIdentifier;
};

} // namespace platform::ui
