#pragma once

#include "ui/BarButton.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/View.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform::ui {

// One entry of a bar: a titled button, an image button, a system glyph, a fixed space
// or a view of the caller's. A bar shows the item's view(); the item owns that view
// and deletes it with itself, whichever bar shows it.
//
// The action runs when the button the item made is tapped. A custom view handles its
// own touches; its item's action only runs through trigger().
class BarButtonItem : public QObject {
    Q_OBJECT

public:
    enum class SystemItem {
        Stop, // a cross
        FixedSpace, // empty room of width()
        Done, // the title "Done" in the done style
        Cancel, // the title "Cancel" in the plain style
    };
    // How an image item shows: Plain as a bare glyph in the tint colour; the others as
    // plain for now, the platform draws no button borders.
    enum class Style { Plain, Bordered, Done };
    using Action = std::function<void()>;

    // The padding of a button the item makes, on either side of its title or image.
    static constexpr double kButtonPadding = 8;
    // A badge without text of its own is this high and at least as wide.
    static constexpr double kBadgeHeight = 18;

    explicit BarButtonItem(const QString& title, Action action = {}, QObject* parent = nullptr);
    BarButtonItem(const Image& image, Style style, Action action = {}, QObject* parent = nullptr);
    explicit BarButtonItem(SystemItem systemItem, Action action = {}, QObject* parent = nullptr);
    // Takes ownership of the view; its frame size is the item's size.
    explicit BarButtonItem(View* customView, QObject* parent = nullptr);
    static BarButtonItem* fixedSpace(double width, QObject* parent = nullptr);
    ~BarButtonItem() override;

    std::optional<SystemItem> systemItem() const { return m_systemItem; }
    bool isFixedSpace() const { return m_systemItem == SystemItem::FixedSpace; }
    Style style() const { return m_style; }

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    Image image() const { return m_image; }
    void setImage(const Image& image);
    // The room a fixed space takes; for other items 0 means their own width.
    double width() const { return m_width; }
    void setWidth(double width);

    View* customView() const { return m_customView.data(); }

    Action action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    // Runs the action, if any (a copy: the action may replace itself); a disabled item's
    // does not run.
    void trigger();

    // A disabled item's button shows dimmed and takes no taps; a custom view is left as it is.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Invalid: the tint of the bar that shows the item.
    Color tintColor() const { return m_tintColor; }
    void setTintColor(const Color& color);

    // Text of a small pill over the item's view; empty means no badge. The origin is
    // relative to the item's view. The bar that shows the item places the pill, above
    // the item's view and free to reach beyond it.
    QString badgeText() const { return m_badgeText; }
    void setBadgeText(const QString& text);
    QPointF badgeOrigin() const { return m_badgeOrigin; }
    void setBadgeOrigin(const QPointF& origin);
    // The pill, while there is a badge.
    Label* badgeLabel() const { return m_badgeLabel.data(); }

    // What a bar shows: the custom view, or a bar button made on first use; none for
    // a fixed space.
    View* view();
    // The button the item made, none for a custom view or a space.
    BarButton* button() const { return m_button.data(); }

    // The cross of the stop item, a template image of 22 x 22 points.
    static Image stopGlyph();

Q_SIGNALS:
    // Title, image, width or badge changed: a bar showing the item lays out again.
    void changed();

private:
    void updateButton();
    void updateBadge();

    std::optional<SystemItem> m_systemItem;
    Style m_style = Style::Plain;
    QString m_title;
    Image m_image;
    double m_width = 0;
    QPointer<View> m_customView;
    QPointer<BarButton> m_button;
    Action m_action;
    bool m_enabled = true;
    Color m_tintColor;
    QString m_badgeText;
    QPointF m_badgeOrigin;
    QPointer<Label> m_badgeLabel;
};

} // namespace platform::ui
