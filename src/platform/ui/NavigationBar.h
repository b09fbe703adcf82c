#pragma once

#include "ui/Image.h"
#include "ui/View.h"

namespace platform::ui {

class BarButton;
class Label;

// The bar across the top of a navigation stack: the top screen's title in the middle,
// a back button on the left and the top screen's own button on the right. The
// navigation controller fills it in and acts on its buttons.
class NavigationBar : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 44;

    explicit NavigationBar(const QRectF& frame = QRectF());

    Label* titleLabel() const { return m_titleLabel; }
    // Hidden when there is nothing to go back to.
    BarButton* backButton() const { return m_backButton; }
    // Hidden when the top screen has no right button.
    BarButton* rightButton() const { return m_rightButton; }

    // Off by default: the screen's view starts below the bar. A translucent bar lets
    // the view run under it, and the screen keeps its content clear of the bar itself.
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    void layoutSubviews() override;

Q_SIGNALS:
    void translucentChanged(bool translucent);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // Also understands appearance::kBarTintColorKey, kTitleTextAttributesKey and the
    // background images (the compact one in landscape), which cover the tint.
    bool applyAppearanceValue(const QString& key, const QVariant& value) override;

private:
    Label* m_titleLabel = nullptr;
    BarButton* m_backButton = nullptr;
    BarButton* m_rightButton = nullptr;
    Image m_backgroundImage;
    Image m_backgroundImageCompact;
    bool m_translucent = false;
};

} // namespace platform::ui
