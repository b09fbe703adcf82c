#pragma once

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"

#include <memory>

// The look of a floating-alert banner of one style. A layout is an object of its own:
// banners compare layouts by identity, and every factory call gives a new one that the
// caller may change without touching other banners. A null font means the platform's
// default font.
class GVKFloatingAlertLayout {
public:
    virtual ~GVKFloatingAlertLayout() = default;

    // White with grey text and hairlines; fonts from the label and button appearance.
    static std::shared_ptr<GVKFloatingAlertLayout> defaultLayout();
    // The default look in red.
    static std::shared_ptr<GVKFloatingAlertLayout> warningLayout();

    // Banner background.
    platform::ui::Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const platform::ui::Color& value) { m_backgroundColor = value; }
    // Hairlines around and between the action buttons.
    platform::ui::Color buttonBorderColor() const { return m_buttonBorderColor; }
    void setButtonBorderColor(const platform::ui::Color& value) { m_buttonBorderColor = value; }
    platform::ui::Color titleColor() const { return m_titleColor; }
    void setTitleColor(const platform::ui::Color& value) { m_titleColor = value; }
    // Message text.
    platform::ui::Color textColor() const { return m_textColor; }
    void setTextColor(const platform::ui::Color& value) { m_textColor = value; }
    // Titles of the action buttons and the close button.
    platform::ui::Color actionButtonTitleColor() const { return m_actionButtonTitleColor; }
    void setActionButtonTitleColor(const platform::ui::Color& value) { m_actionButtonTitleColor = value; }
    platform::ui::Font titleFont() const { return m_titleFont; }
    void setTitleFont(const platform::ui::Font& value) { m_titleFont = value; }
    // Message text.
    platform::ui::Font textFont() const { return m_textFont; }
    void setTextFont(const platform::ui::Font& value) { m_textFont = value; }
    platform::ui::Font actionButtonTitleFont() const { return m_actionButtonTitleFont; }
    void setActionButtonTitleFont(const platform::ui::Font& value) { m_actionButtonTitleFont = value; }
    platform::ui::Image closeButtonImage() const { return m_closeButtonImage; }
    void setCloseButtonImage(const platform::ui::Image& value) { m_closeButtonImage = value; }
    platform::ui::Image overflowButtonImage() const { return m_overflowButtonImage; }
    void setOverflowButtonImage(const platform::ui::Image& value) { m_overflowButtonImage = value; }

protected:
    // Fills a layout of any class with the component's default look.
    static void applyDefaultLook(GVKFloatingAlertLayout& layout);

private:
    platform::ui::Color m_backgroundColor;
    platform::ui::Color m_buttonBorderColor;
    platform::ui::Color m_titleColor;
    platform::ui::Color m_textColor;
    platform::ui::Color m_actionButtonTitleColor;
    platform::ui::Font m_titleFont;
    platform::ui::Font m_textFont;
    platform::ui::Font m_actionButtonTitleFont;
    platform::ui::Image m_closeButtonImage;
    platform::ui::Image m_overflowButtonImage;
};
