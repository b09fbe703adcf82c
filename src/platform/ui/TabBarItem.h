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

    // What accessibility tools and UI tests read of the item's button: the label is its
    // accessible name (the title when empty), the hint its description; the value stays
    // with the item.
    QString accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(const QString& label);
    QString accessibilityHint() const { return m_accessibilityHint; }
    void setAccessibilityHint(const QString& hint);
    QString accessibilityValue() const { return m_accessibilityValue; }
    void setAccessibilityValue(const QString& value);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    Image m_image;
    Image m_selectedImage;
    QString m_badgeValue;
    bool m_enabled = true;
    QString m_accessibilityLabel;
    QString m_accessibilityHint;
    QString m_accessibilityValue;
};

} // namespace platform::ui
