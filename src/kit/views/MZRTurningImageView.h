#pragma once

#include "ui/ImageView.h"

// An image view whose image turns a quarter turn every half second while it spins. Views
// cannot be transformed, so the image is painted rotated; every spinning view follows the
// one animation clock (on the platform clock), so all turn in step.
class MZRTurningImageView : public platform::ui::ImageView {
    Q_OBJECT

public:
    static constexpr double kQuarterTurnSeconds = 0.5;

    explicit MZRTurningImageView(const platform::ui::Image& image = platform::ui::Image());
    ~MZRTurningImageView() override;

    bool isSpinning() const { return m_spinning; }
    void startSpinning();
    // Back to the upright image.
    void stopSpinning();
    // The angle the image is painted at, in degrees.
    double currentAngle() const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    bool m_spinning = false;
};
