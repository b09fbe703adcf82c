#pragma once

#include "ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
} // namespace platform::ui

class MZRBooksellerIconView;

// Told when the avatar is tapped; without one a tap does nothing.
class MZRBooksellerIconViewDelegate {
public:
    virtual ~MZRBooksellerIconViewDelegate() = default;
    virtual void booksellerIconView(MZRBooksellerIconView& iconView, platform::ui::Button* button) = 0;
};

// A bookseller's round portrait as a button: a round frame, the picture inside it at
// `padding` from every edge, and a button over all of it. Owners set the picture and
// the delegate.
class MZRBooksellerIconView : public platform::ui::View {
    Q_OBJECT

public:
    static inline const QString kDefaultIconName = QStringLiteral("booksellerDefaultIcon");

    // A new avatar without picture, padding 0.
    static MZRBooksellerIconView* booksellerIconView();

    explicit MZRBooksellerIconView(const QRectF& frame = QRectF());

    platform::ui::View* borderView() const { return m_borderView; }
    platform::ui::ImageView* booksellerIcon() const { return m_booksellerIcon; }
    platform::ui::Button* booksellerButton() const { return m_booksellerButton; }

    double padding() const { return m_padding; }
    void setPadding(double padding);

    // Not owned; an owner that goes first clears it.
    MZRBooksellerIconViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRBooksellerIconViewDelegate* delegate) { m_delegate = delegate; }

    void booksellerButtonClicked(platform::ui::Button* sender);

protected:
    void layoutSubviews() override;

private:
    platform::ui::View* m_borderView = nullptr;
    platform::ui::ImageView* m_booksellerIcon = nullptr;
    platform::ui::Button* m_booksellerButton = nullptr;
    double m_padding = 0;
    MZRBooksellerIconViewDelegate* m_delegate = nullptr;
};
