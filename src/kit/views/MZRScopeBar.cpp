#include "MZRScopeBar.h"

#include "GVKTheming.h"
#include "MZRScopeBarDelegate.h"
#include "MZRScopeButton.h"

#include "ui/Label.h"
#include "ui/ScrollView.h"

#include <QPointer>

#include <algorithm>

using platform::ui::Image;
using platform::ui::ScrollView;
using platform::ui::View;

namespace {
constexpr double kMargin = 10;
constexpr double kSpacing = 15;
constexpr double kAnimationDuration = 0.2;
} // namespace

MZRScopeBar::MZRScopeBar(const QRectF& frame)
    : View(frame)
{
    commonInit();
}

MZRScopeBar::MZRScopeBar(const Scopes& scopes)
    : View(QRectF(0, 0, 340, kHeight))
{
    commonInit();
    m_scopes = scopes;
    setup();
}

void MZRScopeBar::commonInit()
{
    m_contentScrollView = new ScrollView;
    m_contentScrollView->setAlwaysBounceHorizontal(true);
    m_contentScrollView->setAlwaysBounceVertical(false);
    m_contentScrollView->setShowsHorizontalScrollIndicator(false);
    m_contentScrollView->setShowsVerticalScrollIndicator(false);
    m_backgroundView = new View;
    setBackgroundColorName(*m_backgroundView, QStringLiteral("CSf5"));
    m_backgroundView->addSubview(m_contentScrollView);
    addSubview(m_backgroundView);
}

void MZRScopeBar::setScopes(const Scopes& scopes)
{
    m_scopes = scopes;
    setup();
}

void MZRScopeBar::setup()
{
    for (qsizetype i = 0; i < m_scopeButtons.count(); ++i) {
        MZRScopeButton* button = m_scopeButtons.objectAtIndex(i);
        button->removeFromSuperview();
        // Later, not now: the old button may be the one whose tap is being handled.
        button->deleteLater();
    }
    m_scopeButtons.removeAllObjects();

    for (qsizetype i = 0; i < m_scopes.count(); ++i) {
        const QString& identifier = m_scopes.keyAtIndex(i);
        const QVariant& value = m_scopes.objectAtIndex(i);
        MZRScopeButton* button = nullptr;
        if (value.metaType() == QMetaType::fromType<QString>())
            button = MZRScopeButton::scopeButtonWithTitle(value.toString());
        else if (value.metaType() == QMetaType::fromType<Image>())
            button = MZRScopeButton::scopeButtonWithImage(value.value<Image>());
        if (!button)
            continue;
        m_contentScrollView->addSubview(button);
        button->addTarget(this, [this, button] { barButtonTapAction(button); });
        button->setIdentifier(identifier);
        m_scopeButtons.setObject(button, identifier);
    }
    setNeedsLayout();
}

void MZRScopeBar::layoutSubviews()
{
    View::layoutSubviews();
    m_backgroundView->setFrame(QRectF(0, 0, bounds().width(), kHeight));
    layoutButtons();
}

void MZRScopeBar::layoutButtons()
{
    m_contentScrollView->setFrame(QRectF(QPointF(), bounds().size()));
    const double width = m_contentScrollView->bounds().width();
    MZRScopeButton* layoutButton = scopeButton(kMZRScopeLayout);

    double x = kMargin;
    // Where the next button may start: past the layout button once it was pushed right.
    double free = kMargin;
    for (qsizetype i = 0; i < m_scopeButtons.count(); ++i) {
        MZRScopeButton* button = m_scopeButtons.objectAtIndex(i);
        button->sizeToFit();
        const double w = button->frame().width();
        double left = std::max(x, free);
        // At the right end of the bar, but never over a button before it.
        if (button == layoutButton)
            left = std::max(left, width - w - kMargin);
        button->setFrame(QRectF(left, button->frame().y(), w, kHeight));
        // Only the buttons after the layout button make room for its push; the
        // content ends where the row of buttons would end without it.
        x = std::max(x, free) + w + kSpacing;
        free = left + w + kSpacing;
    }
    const double contentWidth = x - kSpacing + kMargin;
    m_contentScrollView->setContentSize(QSizeF(contentWidth, kHeight));
    m_contentScrollView->setScrollEnabled(contentWidth > width);
    // Shorter buttons must not leave the row scrolled past its end (out of reach once
    // scrolling is off).
    const double maximumX = m_contentScrollView->maximumContentOffset().x();
    if (m_contentScrollView->contentOffset().x() > maximumX)
        m_contentScrollView->setContentOffset(QPointF(maximumX, m_contentScrollView->contentOffset().y()));
}

void MZRScopeBar::setTitle(const QString& title, const QString& identifier, bool animated)
{
    if (title.isNull())
        return;
    MZRScopeButton* button = scopeButton(identifier);
    if (!button)
        return;
    button->setTitle(title, MZRScopeButton::Normal);
    button->setImage(Image(), MZRScopeButton::Normal);
    // Hidden until the buttons stand at their new widths, then back at the alpha the
    // button's state gives it (a disabled system button dims its title).
    QPointer<platform::ui::Label> label = button->titleLabel();
    const double shownAlpha = label->alpha();
    label->setAlpha(0);
    View::animate(animated ? kAnimationDuration : 0, [this] { layoutButtons(); }, [label, shownAlpha](bool) {
        if (label)
            label->setAlpha(shownAlpha);
    });
}

void MZRScopeBar::setImage(const Image& image, const QString& identifier, bool animated)
{
    if (image.isNull())
        return;
    MZRScopeButton* button = scopeButton(identifier);
    if (!button)
        return;
    button->setTitle(QString(), MZRScopeButton::Normal);
    button->setImage(image, MZRScopeButton::Normal);
    View::animate(animated ? kAnimationDuration : 0, [this] { layoutButtons(); });
}

void MZRScopeBar::setSelectedForScope(bool selected, const QString& identifier)
{
    if (MZRScopeButton* button = scopeButton(identifier))
        button->setSelected(selected);
}

void MZRScopeBar::setEnabledForScope(bool enabled, const QString& identifier)
{
    if (MZRScopeButton* button = scopeButton(identifier))
        button->setEnabled(enabled);
}

void MZRScopeBar::deselectAll()
{
    for (qsizetype i = 0; i < m_scopeButtons.count(); ++i)
        m_scopeButtons.objectAtIndex(i)->setSelected(false);
}

void MZRScopeBar::barButtonTapAction(MZRScopeButton* button)
{
    if (m_delegate && button)
        m_delegate->didSelectScope(*this, button->identifier());
}
