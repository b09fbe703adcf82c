#pragma once

#include "GVKFloatingAlertAction.h"

#include "ui/Image.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

// What one floating-alert banner shows, as a value. The identifier is the whole identity:
// equality and hash use it alone, so a screen shows at most one alert per identifier.
// A copy holds the same action objects as its source.
class GVKFloatingAlert {
public:
    // Looks: 0 the default, 1 the warning; any other value shows the default look.
    static constexpr qint64 kDefaultStyle = 0;
    static constexpr qint64 kWarningStyle = 1;

    explicit GVKFloatingAlert(const QString& identifier);

    QString identifier() const { return m_identifier; }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    platform::ui::Image image() const { return m_image; }
    void setImage(const platform::ui::Image& image) { m_image = image; }
    QList<std::shared_ptr<GVKFloatingAlertAction>> actions() const { return m_actions; }
    void setActions(const QList<std::shared_ptr<GVKFloatingAlertAction>>& actions) { m_actions = actions; }
    qint64 style() const { return m_style; }
    void setStyle(qint64 style) { m_style = style; }
    bool isClosable() const { return m_closable; }
    void setClosable(bool closable) { m_closable = closable; }

    // Same identifier; an alert without identifier equals only itself.
    bool isEqualToFlaotingAlertInfo(const GVKFloatingAlert& other) const;
    bool operator==(const GVKFloatingAlert& other) const
    {
        return this == &other || isEqualToFlaotingAlertInfo(other);
    }

private:
    QString m_identifier;
    QString m_title;
    QString m_message;
    platform::ui::Image m_image;
    QList<std::shared_ptr<GVKFloatingAlertAction>> m_actions;
    qint64 m_style = kDefaultStyle;
    bool m_closable = false;
};

size_t qHash(const GVKFloatingAlert& alert, size_t seed = 0) noexcept;

template <>
struct std::hash<GVKFloatingAlert> {
    size_t operator()(const GVKFloatingAlert& alert) const noexcept { return qHash(alert); }
};
