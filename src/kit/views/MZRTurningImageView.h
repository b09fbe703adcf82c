#pragma once

#include "foundation/MainQueue.h"
#include "ui/ImageView.h"

#include <functional>
#include <optional>

// An image that is painted turned about its centre. Views cannot be transformed, so the
// image is painted rotated. Two ways to turn it:
// - spinning: a quarter turn every half second on one animation clock (on the platform
//   clock), so all spinning views turn in step;
// - steps: one turn by an angle over a duration, linear, from the angle the last step left
//   (the view keeps it, as a transform would); a chain of steps starts the next from the
//   completion of the last.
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

    // Turns by `degrees` (clockwise) over `seconds` of the platform clock. The completion
    // hears true when the step ran out, from the clock's tick, so a step it starts joins
    // without pause; false when removeAllAnimations() or a newer step cut it short, then on
    // the main queue, never inside the cutting call.
    void turnBy(double degrees, double seconds, std::function<void(bool finished)> completion = {});
    bool isTurning() const { return m_step.has_value(); }
    // Ends a running step unfinished and paints the image upright again.
    void removeAllAnimations();

    // The angle the image is painted at, in degrees.
    double currentAngle() const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cutStep();
    void finishStep();

    bool m_spinning = false;
    // Where the last step left the image.
    double m_restingAngle = 0;
    struct Step {
        double fromAngle = 0;
        double toAngle = 0;
        double startSeconds = 0;
        double seconds = 0;
        std::function<void(bool)> completion;
    };
    std::optional<Step> m_step;
    // Repaints while a step runs; ends it exactly on time.
    platform::Timer m_frameTimer;
    platform::Timer m_endTimer;
};
