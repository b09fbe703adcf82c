#pragma once

#include "foundation/MainQueue.h"
#include "ui/View.h"

namespace platform::ui {

// A spinner: twelve spokes whose brightness turns round while it animates, stepped by
// the platform clock. Stopped, it is hidden unless hidesWhenStopped is off.
class ActivityIndicatorView : public View {
    Q_OBJECT

public:
    // The phone platform's numbering.
    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

    explicit ActivityIndicatorView(Style style = Style::White);
    ~ActivityIndicatorView() override;

    Style style() const { return m_style; }
    // Sets the style's size (37 points large, 20 small) and colour.
    void setStyle(Style style);
    // An invalid colour returns to the style's own.
    Color color() const;
    void setColor(const Color& color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // Which spoke is brightest; moves on one step per tick while animating.
    int phase() const { return m_phase; }

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Style m_style;
    Color m_color;
    bool m_hidesWhenStopped = true;
    int m_phase = 0;
    bool m_animating = false;
    platform::Timer m_timer;
    void startTicking();
};

} // namespace platform::ui
