#pragma once

#include "ui/Button.h"

// One button of a scope bar, keyed by its scope identifier: a title that opens a
// choice (drawn with a small down-pointing triangle after it) or an image.
class MZRScopeButton : public platform::ui::Button {
    Q_OBJECT

public:
    explicit MZRScopeButton(ButtonType type = ButtonType::Custom, const QRectF& frame = QRectF());

    // A system button in the bar's font and the global tint, sized to its title.
    static MZRScopeButton* scopeButtonWithTitle(const QString& title);
    // A custom button in the "CEm" tint, sized to its image.
    static MZRScopeButton* scopeButtonWithImage(const platform::ui::Image& image);

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    // Appends " ▾"; a null title stays null.
    void setTitle(const QString& title, ControlState state = Normal) override;
    // A normal image of a custom button also gives the pressed state a darker copy,
    // so an image button answers a press as a titled one does.
    void setImage(const platform::ui::Image& image, ControlState state = Normal) override;

protected:
    // Disabled (its own state or a disabled ancestor's) draws the whole button at half alpha.
    void changeEvent(QEvent* event) override;

private:
    QString m_identifier;
};
