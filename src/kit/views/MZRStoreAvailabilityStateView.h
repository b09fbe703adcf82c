#pragma once

#include "ui/View.h"

class MZRTurningImageView;

namespace platform::ui {
class Label;
}

// The availability row of an article in the user's store: a traffic-light icon with the
// backend's text, or while a check runs the turning "checking" icon with the checking
// text; above them an optional title. The article page and the wish list show it; it makes
// no request, whoever shows it puts the states and texts in.
class MZRStoreAvailabilityStateView : public platform::ui::View {
    Q_OBJECT

public:
    // The state of a running check (MZRStoreAvailabilityPending).
    static constexpr uint kStoreAvailabilityChecking = 4;
    // One step of the checking icon: a quarter turn in half a second, linear.
    static constexpr double kSpinnerStepSeconds = 0.5;
    static constexpr double kSpinnerStepDegrees = 90.0;
    // The icon's box and the gaps of the row.
    static constexpr double kIconSize = 14.0;
    static constexpr double kIconTextGap = 6.0;
    static constexpr double kTitleGap = 2.0;

    explicit MZRStoreAvailabilityStateView(const QRectF& frame = QRectF());
    // A new row; without title its title label is gone (storeAvailabilityTitleLabel() is
    // null). The caller owns it.
    static MZRStoreAvailabilityStateView* storeAvailabilityStateViewWithTitle(bool withTitle);

    bool showsSpinningAnimation() const { return m_showsSpinningAnimation; }
    uint storeAvailability() const { return m_storeAvailability; }
    // 4 turns the checking icon (and does nothing more); any other state stops it and shows
    // the state's light, above 3 the question mark.
    void setStoreAvailability(uint storeAvailability);
    // An empty text shows "wishlist_store_availability_state_unknown".
    void setAvailabilityText(const QString& text);

    void showSpinningIndicator();
    void hideSpinningIndicator();

    platform::ui::Label* storeAvailabilityTitleLabel() const { return m_storeAvailabilityTitleLabel; }
    MZRTurningImageView* storeAvailabilityStatusImageView() const { return m_storeAvailabilityStatusImageView; }
    platform::ui::Label* storeAvailabilityLabel() const { return m_storeAvailabilityLabel; }
    // The name of the icon shown; empty while none is.
    QString statusImageName() const { return m_statusImageName; }

    // Title line (when there is one) over the icon and text, as high as they need.
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void layoutSubviews() override;

private:
    void animateSpinner();
    void setStatusImageName(const QString& name);
    // Icon and text take another height: the container lays the row out again.
    void sizeMayHaveChanged();

    bool m_showsSpinningAnimation = false;
    uint m_storeAvailability = 3;
    platform::ui::Label* m_storeAvailabilityTitleLabel = nullptr;
    MZRTurningImageView* m_storeAvailabilityStatusImageView = nullptr;
    platform::ui::Label* m_storeAvailabilityLabel = nullptr;
    QString m_statusImageName;
};
