/*
 * Keeps one busy flag for the whole process and emits visibleChanged only when setVisible() really
 * flips it.
 */
#include "net/NetworkActivityIndicator.h"

namespace platform::net {

NetworkActivityIndicator& NetworkActivityIndicator::shared()
{
    static NetworkActivityIndicator indicator;
    return indicator;
}

void NetworkActivityIndicator::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged(visible);
}

} // namespace platform::net
