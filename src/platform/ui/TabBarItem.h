#pragma once

#include "ui/Image.h"

#include <QObject>
#include <QString>

namespace platform::ui {

// What a tab bar shows for one screen: title, icon, the icon while selected and a badge.
// The tab bar that shows it follows changed().
class TabBarItem : public QObject {
    Q_OBJECT

public:
    explicit TabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    Image image() const { return m_image; }
    void setImage(const Image& image);
    // A null image: the tab bar shows image() while selected too.
    Image selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const Image& image);
    // Null: no badge.
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString& value);
    // A disabled item shows greyed out and ignores taps.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    Image m_image;
    Image m_selectedImage;
    QString m_badgeValue;
    bool m_enabled = true;
};

} // namespace platform::ui
