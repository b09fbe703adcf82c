/*
 * Builds a button and a spinner pinned to the same edges and swaps between them: startProgress and
 * stopProgress change both together, so just one of them shows.
 */
#include "MZRLoadMoreFooterView.h"

#include "GVKTheming.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/ViewLayout.h"

MZRLoadMoreFooterView::MZRLoadMoreFooterView(const QRectF& frame) : platform::ui::CollectionReusableView(frame)
{
    setupMoreButton();
    setupActivityIndicator();
}

void MZRLoadMoreFooterView::setupMoreButton()
{
    m_loadMoreButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    setFontClass(*m_loadMoreButton, QStringLiteral("FLi"));
    addSubview(m_loadMoreButton);
    platform::ui::pinToSuperviewEdges(*m_loadMoreButton);
}

void MZRLoadMoreFooterView::setupActivityIndicator()
{
    m_activityIndicator = new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::Gray);
    // The spinner is added after the button and covers the same area, so it has to vanish when it
    // stops.
    m_activityIndicator->setHidesWhenStopped(true);
    addSubview(m_activityIndicator);
    platform::ui::pinToSuperviewEdges(*m_activityIndicator);
}

void MZRLoadMoreFooterView::startProgress()
{
    m_loadMoreButton->setAlpha(0.0);
    m_activityIndicator->startAnimating();
}

void MZRLoadMoreFooterView::stopProgress()
{
    m_loadMoreButton->setAlpha(1.0);
    m_activityIndicator->stopAnimating();
}

void MZRLoadMoreFooterView::setLoadMoreAction(std::function<void()> action)
{
    // Without this, each call would add another action and one tap would run them all. Before the
    // first call the connection is empty and disconnecting it does nothing.
    QObject::disconnect(m_loadMoreConnection);
    m_loadMoreConnection = m_loadMoreButton->addTarget(this, std::move(action));
}
