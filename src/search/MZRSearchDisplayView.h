#pragma once

#include "ui/View.h"

#include <QPointer>

// The search area: the result layer under the history layer, both always covering the
// whole view; the search display controller brings the one it shows to the front.
class MZRSearchDisplayView : public platform::ui::View {
    Q_OBJECT
public:
    explicit MZRSearchDisplayView(const QRectF& frame = QRectF());
    platform::ui::View* historyViewContainer();
    platform::ui::View* searchResultsContainer();

private:
    QPointer<platform::ui::View> m_historyViewContainer;
    QPointer<platform::ui::View> m_searchResultsContainer;
};
