#pragma once

#include "ui/Image.h"
#include "ui/View.h"

#include <QHash>
#include <QMarginsF>

#include <functional>

namespace platform::ui {

class ImageView;
class Label;

// A tappable view with a title and an image beside it, both centred, each chosen
// per control state. A tap is a press and a release inside the bounds while the
// button is enabled; it emits tapped() and runs the actions added with addTarget().
//
// Enabled is QWidget's own (setEnabled), so a button inside a disabled view is
// disabled too.
class Button : public View {
    Q_OBJECT

public:
    // A system button draws its title in the tint colour and its images as
    // templates, and dims while pressed; a custom button shows what it is given.
    enum class ButtonType { Custom, System };

    enum ControlStateFlag { Normal = 0, Highlighted = 1 << 0, Disabled = 1 << 1, Selected = 1 << 2 };
    Q_DECLARE_FLAGS(ControlState, ControlStateFlag)

    // Appearance keys: titleColorKey(state) for a Color or QColor per state.
    static QString titleColorKey(ControlState state);

    explicit Button(ButtonType type = ButtonType::Custom, const QRectF& frame = QRectF());

    ButtonType buttonType() const { return m_type; }
    ControlState state() const;
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // Values per state: the value for the exact state, else for the one flag of it
    // that has a value (disabled, then highlighted, then selected), else the normal one.
    virtual void setTitle(const QString& title, ControlState state = Normal);
    QString titleForState(ControlState state) const;
    QString currentTitle() const { return titleForState(state()); }
    virtual void setTitleColor(const Color& color, ControlState state = Normal);
    // Without any colour set: the tint colour for a system button, white for a custom one.
    Color titleColorForState(ControlState state) const;
    Color currentTitleColor() const { return titleColorForState(state()); }
    virtual void setImage(const Image& image, ControlState state = Normal);
    Image imageForState(ControlState state) const;
    Image currentImage() const { return imageForState(state()); }
    void setBackgroundImage(const Image& image, ControlState state = Normal);
    Image backgroundImageForState(ControlState state) const;
    // Drawn over the view's own background colour.
    void setBackgroundColorForState(const Color& color, ControlState state);
    Color backgroundColorForState(ControlState state) const;

    // Whether a pressed system button dims its image along with its title (the default);
    // a custom button dims neither.
    bool adjustsImageWhenHighlighted() const { return m_adjustsImageWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);

    // The views that show title and image; set fonts and the like on them, while
    // text, colours and images go through the setters above.
    Label* titleLabel() const { return m_titleLabel; }
    ImageView* imageView() const { return m_imageView; }

    // Where image and title sit across the content rectangle; centred by default.
    enum class ContentHorizontalAlignment { Center, Left, Right };
    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_contentHorizontalAlignment; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    QMarginsF contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(const QMarginsF& insets);
    // Move the image or the title from its centred place by half of left minus right
    // and half of top minus bottom; negative left and right title insets give the
    // title that much more width.
    QMarginsF imageEdgeInsets() const { return m_imageEdgeInsets; }
    void setImageEdgeInsets(const QMarginsF& insets);
    QMarginsF titleEdgeInsets() const { return m_titleEdgeInsets; }
    void setTitleEdgeInsets(const QMarginsF& insets);

    // The action runs on every tap until the connection is dropped; with a context
    // it stops when the context is destroyed.
    QMetaObject::Connection addTarget(std::function<void()> action);
    QMetaObject::Connection addTarget(const QObject* context, std::function<void()> action);

    // Image width plus title width, the taller of the two, plus the insets.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

Q_SIGNALS:
    void tapped();
    // A finger went down on the enabled button (before any tap).
    void touchDown();

protected:
    // For a subclass whose title label is of a kind of its own (one that draws attributed
    // text, say); the button owns it.
    Button(ButtonType type, Label* titleLabel, const QRectF& frame = QRectF());
    // Puts the title of the state on the title label, whose hiding and colour follow; a
    // subclass may show another text there.
    virtual void updateTitleLabel(ControlState state);
    // Shows the values of the current state again.
    void updateContent();

    void drawRect(QPainter& painter, const QRectF& rect) override;
    void tintColorDidChange() override;
    bool applyAppearanceValue(const QString& key, const QVariant& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The value for the exact state, else for the one flag of it that has a value
    // (disabled, then highlighted, then selected), else the normal one; null without any.
    template <typename T> static const T* valueForState(const QHash<int, T>& values, ControlState state)
    {
        if (auto it = values.constFind(state.toInt()); it != values.constEnd())
            return &*it;
        for (const ControlStateFlag flag : {Disabled, Highlighted, Selected}) {
            if (state.testFlag(flag)) {
                if (auto it = values.constFind(flag); it != values.constEnd())
                    return &*it;
            }
        }
        if (auto it = values.constFind(Normal); it != values.constEnd())
            return &*it;
        return nullptr;
    }

private:
    bool isInside(const QMouseEvent* event) const;

    ButtonType m_type;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_tracking = false;
    bool m_adjustsImageWhenHighlighted = true;
    QHash<int, QString> m_titles;
    QHash<int, Color> m_titleColors;
    QHash<int, Image> m_images;
    QHash<int, Image> m_backgroundImages;
    QHash<int, Color> m_backgroundColors;
    QMarginsF m_contentEdgeInsets;
    ContentHorizontalAlignment m_contentHorizontalAlignment = ContentHorizontalAlignment::Center;
    QMarginsF m_imageEdgeInsets;
    QMarginsF m_titleEdgeInsets;
    Label* m_titleLabel = nullptr;
    ImageView* m_imageView = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Button::ControlState)

} // namespace platform::ui
