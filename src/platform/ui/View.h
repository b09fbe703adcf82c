#pragma once

#include "ui/Color.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <mutex>

class QPainter;

namespace platform::ui {

class GestureRecognizer;

// The base of every view: a QWidget whose geometry is a frame in points.
//
// The frame is the truth; the widget's pixel geometry follows from it, each edge
// at frame edge x Device::scale() rounded to the nearest pixel, so views that share
// an edge in points share it in pixels. Sizes Qt imposes (a window resized by the
// user, a Qt layout) are taken back into the frame.
//
// Subviews are child widgets added with addSubview(); the superview owns them, as
// Qt parents do. A view taken out with removeFromSuperview() is owned by the caller
// again: delete it (or deleteLater() inside its own event handlers) when it is
// not to be reused.
//
// Painting happens in points: drawRect() gets a painter scaled by the device scale
// and translated so that it draws in bounds coordinates.
class View : public QWidget {
    Q_OBJECT
    // Published for code that knows views only as widgets (test helpers).
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame)
    Q_PROPERTY(QRectF bounds READ bounds WRITE setBounds)

public:
    // How a subview follows a change of its superview's bounds size. Along an axis,
    // the change is shared among the flexible parts in proportion to their current
    // lengths (equally when all of them are zero); a fixed part keeps its length.
    enum AutoresizingFlag {
        AutoresizingNone = 0,
        FlexibleLeftMargin = 1 << 0,
        FlexibleWidth = 1 << 1,
        FlexibleRightMargin = 1 << 2,
        FlexibleTopMargin = 1 << 3,
        FlexibleHeight = 1 << 4,
        FlexibleBottomMargin = 1 << 5,
    };
    Q_DECLARE_FLAGS(AutoresizingMask, AutoresizingFlag)

    // How content of its own size (an image) is placed in the bounds.
    enum class ContentMode {
        ScaleToFill,
        ScaleAspectFit,
        ScaleAspectFill,
        Redraw,
        Center,
        Top,
        Bottom,
        Left,
        Right,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
    };

    // Appearance keys this class understands (values: Color or QColor).
    static inline const QString kBackgroundColorKey = QStringLiteral("backgroundColor");
    static inline const QString kTintColorKey = QStringLiteral("tintColor");

    explicit View(const QRectF& frame = QRectF());
    ~View() override;

    // --- Geometry, in points ---------------------------------------------------
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    // Origin is where the visible area starts in the view's own coordinates (the
    // subviews move by minus the origin); the size is the frame's size.
    QRectF bounds() const { return QRectF(m_boundsOrigin, m_frame.size()); }
    // A new size keeps the centre, as a bounds change does not move the view.
    void setBounds(const QRectF& bounds);
    QPointF center() const { return m_frame.center(); }
    void setCenter(const QPointF& center);

    // The pixel rectangle of a frame inside a superview whose bounds start at the origin.
    static QRect pixelRectForFrame(const QRectF& frame, const QPointF& superviewBoundsOrigin = QPointF());
    // The frame a subview gets when its superview's bounds size changes.
    static QRectF autoresizedFrame(const QRectF& frame, AutoresizingMask mask, const QSizeF& oldSuperviewSize,
                                   const QSizeF& newSuperviewSize);

    // --- Hierarchy ---------------------------------------------------------------
    // Adds the view on top of the others (moves it there if it is already a subview).
    void addSubview(View* view);
    void insertSubview(View* view, int index);
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    // Back to front.
    QList<View*> subviews() const;
    View* superview() const;
    bool isDescendantOfView(const View* view) const;

    // --- Layout ------------------------------------------------------------------
    // Places the subviews; called once per event-loop turn after setNeedsLayout(),
    // parents before their subviews. The default does nothing.
    virtual void layoutSubviews();
    void setNeedsLayout();
    // Runs the pending layout of this view and its subviews now.
    void layoutIfNeeded();
    bool needsLayout() const { return m_needsLayout; }

    AutoresizingMask autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(AutoresizingMask mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool autoresizes) { m_autoresizesSubviews = autoresizes; }

    // The size the view would like within the given size; the default is its size.
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    // Resizes to sizeThatFits(bounds size), keeping the origin.
    void sizeToFit();

    // --- Look ---------------------------------------------------------------------
    // Not QWidget's hidden state: a view that is not hidden shows whenever its
    // superview shows, and a root view is shown by whoever owns the window.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_alpha; }
    // Applies to the view with its subviews; below 0.01 the view also ignores touches.
    void setAlpha(double alpha);
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Qt always clips subviews to their superview; what this adds is that a corner
    // radius cuts the view and its subviews too.
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    // A turn about the centre in radians, clockwise on screen when positive. Only the
    // painting turns, the view's own with its subviews' as one picture: frame, bounds,
    // layout and touches stay those of the unturned view. The turned corners may reach
    // out of the frame by up to transformedFrame(), which the superview must leave room for.
    double rotation() const { return m_rotation; }
    void setRotation(double radians);
    // The box around the turned frame.
    QRectF transformedFrame() const;
    // The own tint, else the superview's, else the system blue.
    Color tintColor() const;
    // An invalid colour returns the view to inheriting.
    virtual void setTintColor(const Color& color);
    // Dimmed greys the tint (behind a sheet, say). Automatic takes the superview's mode;
    // a root view in Automatic is Normal.
    enum class TintAdjustmentMode { Automatic, Normal, Dimmed };
    // The mode in effect, never Automatic.
    TintAdjustmentMode tintAdjustmentMode() const;
    void setTintAdjustmentMode(TintAdjustmentMode mode);
    void setNeedsDisplay() { update(); }

    // --- Animation ------------------------------------------------------------------
    // The pace of an animation; a spring is taken as EaseOut (it settles, never overshoots).
    enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };
    // Alpha and frame set by `changes` move there over `duration` seconds of the platform
    // clock, after `delay`. The view shows the value of the moment. The completion runs
    // once every property of the block has ended: with true when all reached their end,
    // false when a later animation or a plain set of the property, a stop, or the view's
    // removal cut one short (then on the main queue, never inside the cutting call).
    static void animate(double duration, double delay, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {},
                        AnimationCurve curve = AnimationCurve::EaseInOut);
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    // The damped spring of the phone platform; damping and velocity do not change the
    // curve, which is an ease-out without overshoot.
    static void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                                  const std::function<void()>& changes,
                                  std::function<void(bool finished)> completion = {});
    // Cuts this view's animations: each property jumps to its end value.
    void stopAnimations();
    bool hasAnimations() const;

    // --- Touches ------------------------------------------------------------------
    // Names the view for accessibility tools and UI tests; kept as the object name.
    QString accessibilityIdentifier() const { return objectName(); }
    void setAccessibilityIdentifier(const QString& identifier) { setObjectName(identifier); }

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    // Off: touches pass through the view and its subviews to what lies below.
    void setUserInteractionEnabled(bool enabled);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    // Hit testing asks this; a view with a larger or shaped touch area overrides it.
    virtual bool pointInside(const QPointF& point) const { return bounds().contains(point); }
    // The frontmost visible, interactive descendant (or this view) under the point. A
    // view whose touches go elsewhere than its subviews say (a button inside a part
    // that takes none) overrides it.
    virtual View* hitTest(const QPointF& point);

    // Recognizers see every touch in the view and its descendants (see GestureRecognizer).
    // The view takes ownership; order of adding is the order they are asked.
    void addGestureRecognizer(GestureRecognizer* recognizer);
    // Gives the recognizer back to the caller.
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    QList<GestureRecognizer*> gestureRecognizers() const;

    // Ends text editing inside the view (the keyboard goes away): a focused descendant
    // loses the focus. True when there was one.
    bool endEditing();

    // Points between coordinate systems; nullptr stands for the root view of this
    // view's hierarchy.
    QPointF convertPointToView(const QPointF& point, const View* view) const;
    QPointF convertPointFromView(const QPointF& point, const View* view) const;
    // A position in the widget's pixels (as mouse events give it) in points, and back.
    QPointF pointFromWidgetPosition(const QPointF& position) const;
    QPointF widgetPositionFromPoint(const QPointF& point) const;

    // --- Appearance registry ------------------------------------------------------
    // Takes the registry's settings for this view where it is now, leaving alone
    // every property the code has set itself. Runs by itself when the view is added
    // to a superview and when a root view is first shown.
    void applyAppearance();

    // --- Values kept with the view ------------------------------------------------
    // For styling code outside this class (names of theme entries applied to a
    // view); safe to call from any thread.
    QVariant associatedValue(const QString& key) const;
    void setAssociatedValue(const QString& key, const QVariant& value);

protected:
    // Draws the content in points, over the background; the default draws nothing.
    virtual void drawRect(QPainter& painter, const QRectF& rect);
    // Whether background and drawRect() stay inside the view's rect, so that a turned
    // superview may leave the view unclipped: a clip under a turned painter is a path,
    // and costly. The default cannot tell.
    virtual bool drawsWithinBounds() const { return false; }
    virtual void didMoveToSuperview() {}
    // The effective tint changed (own, or inherited from a superview).
    virtual void tintColorDidChange() { update(); }
    // One appearance setting for this view; false when the key is not one of the
    // class's. Subclasses handle their keys and pass the rest on.
    virtual bool applyAppearanceValue(const QString& key, const QVariant& value);
    // After the view's own settings: for parts the view draws itself, whose settings it
    // asks the registry for.
    virtual void didApplyAppearance() {}
    // Setters call this so that the appearance registry no longer sets the key.
    void noteExplicitlySet(const QString& key);
    // For a view class that draws nothing but its background (neither it nor a subclass
    // has a drawRect()): without a background it then paints with no painter set up.
    void setDrawsOwnContent(bool draws) { m_drawsOwnContent = draws; }

    // Offers mouse events to the recognizers of this view and its ancestors first.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend struct ViewPainting;

    // Background and drawRect() in the widget's pixels, for the dirty pixel rect; leaves
    // the painter changed.
    void paintContent(QPainter& painter, const QRectF& dirty);
    // A background to fill: set, not clear, and not one a turn would paint again.
    bool fillsBackground(const QPainter& painter) const;
    // Whether the view fills its whole rect with an opaque colour before anything else.
    bool paintsOpaqueBackground() const;
    // The part of the rect that subviews painted after it cover with opaque backgrounds of
    // their own, `levels` deep, in the widget's pixels.
    QRegion opaqueSubviewCover(int levels) const;
    // Whether the turned background would only repaint the superview's own.
    bool turnedBackgroundChangesNothing(const QPainter& painter) const;
    // This view and its visible subviews through the painter, set to the view's pixels:
    // how a turned view paints without a picture of itself.
    void paintSubtree(QPainter& painter);
    void applyGeometry();
    void boundsSizeChanged(const QSizeF& oldSize);
    void scheduleLayoutPass();
    void markAncestorsForLayout();
    View* rootView();
    void movedToSuperview();
    void applyAppearanceToSubtree();
    void notifyTintChanged();
    void notifyTintAdjustmentChanged();
    void updateMouseTransparency();
    void updateMask();
    void updateOpaquePainting();
    void updateGraphicsEffect();
    QPointF convertPointToRoot(QPointF point, const View** root) const;

    QRectF m_frame;
    QPointF m_boundsOrigin;
    AutoresizingMask m_autoresizingMask = AutoresizingNone;
    bool m_autoresizesSubviews = true;
    bool m_needsLayout = true;
    bool m_subtreeNeedsLayout = false;
    bool m_layoutPassScheduled = false;

    bool m_hidden = false;
    double m_alpha = 1.0;
    double m_rotation = 0;
    Color m_backgroundColor;
    Color m_tintColor;
    TintAdjustmentMode m_tintAdjustmentMode = TintAdjustmentMode::Automatic;
    double m_cornerRadius = 0;
    bool m_clipsToBounds = false;
    bool m_drawsOwnContent = true;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    bool m_userInteractionEnabled = true;
    int m_tag = 0;
    QList<QPointer<GestureRecognizer>> m_gestureRecognizers;

    QSet<QString> m_explicitKeys;
    bool m_applyingAppearance = false;
    bool m_appearanceApplied = false;

    mutable std::mutex m_associatedMutex;
    QHash<QString, QVariant> m_associatedValues;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(View::AutoresizingMask)

} // namespace platform::ui
