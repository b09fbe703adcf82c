#pragma once

#include "ui/CollectionReusableView.h"

#include <QMetaObject>
#include <QString>

#include <functional>

namespace platform::ui {
class ActivityIndicatorView;
class Button;
}

// The end of a paged list: a load-more button, or a spinner while a page loads. Both
// fill the footer; the button fades out while the spinner turns.
class MZRLoadMoreFooterView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    explicit MZRLoadMoreFooterView(const QRectF& frame = QRectF());

    static QString defaultReuseIdentifier() { return QStringLiteral("MZRLoadMoreFooterView"); }

    platform::ui::Button* loadMoreButton() const { return m_loadMoreButton; }
    platform::ui::ActivityIndicatorView* activityIndicator() const { return m_activityIndicator; }

    void startProgress();
    void stopProgress();

    // The one action of the button; a reused footer drops its previous list's action
    // so a tap never loads twice.
    void setLoadMoreAction(std::function<void()> action);

private:
    void setupMoreButton();
    void setupActivityIndicator();

    platform::ui::Button* m_loadMoreButton = nullptr;
    platform::ui::ActivityIndicatorView* m_activityIndicator = nullptr;
    QMetaObject::Connection m_loadMoreConnection;
};
