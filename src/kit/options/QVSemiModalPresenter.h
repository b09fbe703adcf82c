#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform::ui {
class View;
class ViewController;
}
class QVSemiModalShadowView;

// The state of the semi-modal sheets of one presenting controller, held by it as a
// child object: the options and their defaults, the presented child, the dismiss block,
// and the dismissal running.
class QVSemiModalPresenter : public QObject {
    Q_OBJECT

public:
    // The controller's presenter; made when asked for and missing.
    static QVSemiModalPresenter* presenterOf(platform::ui::ViewController& controller, bool create);
    // The presenting controller a view shown in a sheet points back to.
    static platform::ui::ViewController* presentingControllerOfView(const platform::ui::View* view);

    platform::ui::ViewController& controller() const;

    // Registers the options over the built-in defaults.
    void registerDefaultsAndOptions(const QVariantMap& options);
    void registerOptionsDefaults(const QVariantMap& options, const QVariantMap& defaults);
    // The option, else the default (invalid when neither has it).
    QVariant optionOrDefaultForKey(const QString& key) const;

    platform::ui::ViewController* parentTargetViewController() const;
    platform::ui::View* parentTarget() const;

    void presentViewController(platform::ui::ViewController* child, const QVariantMap& options,
                               std::function<void()> completion, std::function<void()> dismissBlock);
    void presentView(platform::ui::View* view, const QVariantMap& options, std::function<void()> completion);
    void dismissWithCompletion(std::function<void()> completion);

    // The sheet's frame in the target: its height for the orientation (the option, else
    // the view's own), at the bottom edge, as wide as the target in portrait and as the
    // target's shorter side, centred, in landscape. Landscape is the window's aspect.
    QRectF frameForCurrentOrientationForView(const platform::ui::View* view) const;
    bool isLandscape() const;
    bool isDismissing() const { return m_dismissal != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QVSemiModalPresenter(platform::ui::ViewController& controller);
    platform::ui::View* createBackgroundViewWithView(platform::ui::View* view);
    void setSheetFrame(platform::ui::View* background, const QRectF& frame);
    void orientationChanged();
    void stopObservingOrientation();

    QVariantMap m_options;
    QVariantMap m_defaults;
    QPointer<platform::ui::ViewController> m_presentedController;
    std::function<void()> m_dismissBlock;
    QPointer<platform::ui::View> m_observedTarget;
    QSizeF m_observedSize;
    QPointer<QVSemiModalShadowView> m_shadow;
    // The dismissal running, with the completions of the requests made meanwhile.
    struct Dismissal {
        QList<std::function<void()>> waitingCompletions;
    };
    std::shared_ptr<Dismissal> m_dismissal;
};
