#pragma once

#include "ui/AttributedString.h"
#include "ui/Image.h"
#include "ui/View.h"

#include <QList>
#include <QPointer>

namespace platform::ui {

class BarButton;
class BarButtonItem;
class Label;
class NavigationItem;

// The bar across the top of a navigation stack. It shows a top navigation item: the
// title in the middle, the right items from the right edge (the first outermost),
// on the left the item's left item or else a back button titled after the item below.
// It follows changes of both items by itself; the navigation controller only tells it
// which items to show and acts on the back button.
class NavigationBar : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 44;
    // The back button's title when the item below has none.
    static inline const QString kDefaultBackTitle = QStringLiteral("Zurück");
    // Room between a view of the caller's and the edge or the item beside it; buttons
    // the items make carry their own padding.
    static constexpr double kCustomViewMargin = 8;

    enum class BarMetrics { Default, Compact };

    explicit NavigationBar(const QRectF& frame = QRectF());
    ~NavigationBar() override;

    // Either may be null; a back item shows the back button.
    void setItems(NavigationItem* topItem, NavigationItem* backItem);
    NavigationItem* topItem() const;
    NavigationItem* backItem() const;

    Label* titleLabel() const { return m_titleLabel; }
    // Hidden when there is nothing to go back to, or the top item has a left item.
    BarButton* backButton() const { return m_backButton; }
    // The button of the outermost right item; none when there is no right item or it
    // shows a view of the caller's.
    BarButton* rightButton() const;

    // Off by default: the screen's view starts below the bar. A translucent bar lets
    // the view run under it, and the screen keeps its content clear of the bar itself.
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    // Behind the bar's content, under a background image.
    Color barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const Color& color);
    TextAttributes titleTextAttributes() const { return m_titleTextAttributes; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    // Compact is the phone in landscape; a null image there falls back to the default one.
    Image backgroundImage(BarMetrics metrics) const;
    void setBackgroundImage(const Image& image, BarMetrics metrics);

    // The width asked for, kHeight high.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

Q_SIGNALS:
    void translucentChanged(bool translucent);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // Also understands appearance::kBarTintColorKey, kTitleTextAttributesKey and the
    // background images (the compact one in landscape), which cover the tint.
    bool applyAppearanceValue(const QString& key, const QVariant& value) override;

private:
    void itemsChanged();
    // Takes the views of the items no longer shown out of the bar, without deleting them.
    void releaseViews(const QList<View*>& keep);
    void applyTitleTextAttributes(const TextAttributes& attributes);
    void applyBarTint(const Color& color);

    Label* m_titleLabel = nullptr;
    BarButton* m_backButton = nullptr;
    QPointer<NavigationItem> m_topItem;
    QPointer<NavigationItem> m_backItem;
    QMetaObject::Connection m_topConnection;
    QMetaObject::Connection m_backConnection;
    // The items' views and badges now in the bar.
    QList<QPointer<View>> m_itemViews;
    Color m_barTintColor;
    TextAttributes m_titleTextAttributes;
    Image m_backgroundImage;
    Image m_backgroundImageCompact;
    bool m_translucent = false;
};

} // namespace platform::ui
