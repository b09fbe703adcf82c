#pragma once

#include <QObject>

namespace platform::net {

// The application's "network busy" indicator; the window shows it while it is visible.
class NetworkActivityIndicator : public QObject {
    Q_OBJECT
public:
    static NetworkActivityIndicator& shared();
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

Q_SIGNALS:
    void visibleChanged(bool visible);

private:
    bool m_visible = false;
};

} // namespace platform::net
