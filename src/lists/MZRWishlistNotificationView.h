#pragma once

#include "ui/CollectionReusableView.h"

#include <QMetaObject>

namespace platform::ui {
class Label;
}

// The footer under the wish list's recommendations: when the wish list was last written,
// kept up to date while it shows.
class MZRWishlistNotificationView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    explicit MZRWishlistNotificationView(const QRectF& frame = QRectF());
    ~MZRWishlistNotificationView() override;

    static QString defaultReuseIdentifier();

    platform::ui::Label* notificationLabel() const { return m_notificationLabel; }
    // The localized text with the date and time of the last write; a list never written
    // gets the text without a date.
    void updateNotificationLabel();

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_notificationLabel = nullptr;
    QMetaObject::Connection m_observation;
};
