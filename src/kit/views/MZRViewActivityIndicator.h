#pragma once

#include "ui/ActivityIndicatorView.h"
#include "ui/Color.h"

#include <QObject>
#include <QPointer>

namespace platform::ui {
class View;
}

// A small spinner in the middle of one view, typically a button whose request runs. The
// spinner is made on first show and kept with the view; a second show repeats the
// placement, one hide ends any number of shows. Main thread only.
class MZRViewActivityIndicator : public QObject {
    Q_OBJECT

public:
    // The view's storage; null until the first show, set-up or setting.
    static MZRViewActivityIndicator* existingFor(const platform::ui::View& view);
    static MZRViewActivityIndicator& of(platform::ui::View& view);

    ~MZRViewActivityIndicator() override;

    // The style a spinner gets when it is made; later changes leave a made one as it is.
    platform::ui::ActivityIndicatorView::Style activityIndicatorStyle() const { return m_style; }
    void setActivityIndicatorStyle(platform::ui::ActivityIndicatorView::Style style) { m_style = style; }
    platform::ui::ActivityIndicatorView* activityIndicator() const { return m_activityIndicator.data(); }
    // Takes the spinner while it is off the view; one replaced while off it is deleted.
    void setActivityIndicator(platform::ui::ActivityIndicatorView* indicator);

private:
    explicit MZRViewActivityIndicator(platform::ui::View& view);

    platform::ui::ActivityIndicatorView::Style m_style = platform::ui::ActivityIndicatorView::Style::White;
    QPointer<platform::ui::ActivityIndicatorView> m_activityIndicator;
};

void mzr_showActivityIndicator(platform::ui::View& view);
// An invalid colour keeps the style's own.
void mzr_showActivityIndicatorWithColor(platform::ui::View& view, const platform::ui::Color& color);
void mzr_hideActivityIndicator(platform::ui::View& view);
void mzr_setupActivityIndicator(platform::ui::View& view);
