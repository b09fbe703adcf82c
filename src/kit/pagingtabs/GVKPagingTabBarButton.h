#pragma once

#include "ui/AttributedString.h"
#include "ui/Button.h"

#include <QHash>

class MZRAttributedTextLabel;

// One tab of the paging tab bar: title and optional image, tinted; its padding is the
// space left and right of the content.
class GVKPagingTabBarButton : public platform::ui::Button {
    Q_OBJECT

public:
    static constexpr double kDefaultPadding = 10.0;
    // Between image and title, when there is an image.
    static constexpr double kImageTitleSpacing = 4.0;

    // Either may be null. The title truncates at its tail; an image of automatic rendering
    // is drawn as a template in the tint. Padding 10, sized to fit.
    static GVKPagingTabBarButton* buttonWithTitle(const QString& title, const platform::ui::Image& image);

    double horizontalPadding() const { return m_horizontalPadding; }
    void setHorizontalPadding(double padding);
    // Also the title colours: the tint, and its highlighted and disabled shades.
    void setTintColor(const platform::ui::Color& color) override;

    // Shown in place of the plain title of the states it stands for (found as titles
    // are); runs without a font or colour of their own take the title label's, that is
    // the bar's font and the state's title colour. An empty one shows the plain title again.
    void setAttributedTitle(const platform::ui::AttributedString& title, ControlState state = Normal);
    platform::ui::AttributedString attributedTitleForState(ControlState state) const;

protected:
    void updateTitleLabel(ControlState state) override;

private:
    GVKPagingTabBarButton();
    MZRAttributedTextLabel* attributedTitleLabel() const;

    double m_horizontalPadding = 0;
    QHash<int, platform::ui::AttributedString> m_attributedTitles;
};
