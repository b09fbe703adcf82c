/*
 * Lays out a centred message of up to two lines, with an optional retry button to its right. The
 * button's hidden flag is the sole record of whether retry is offered: setShowsRetry() writes it,
 * while showsRetry() and layoutSubviews() read it. The cell sets no message text and connects no
 * handler to the button.
 */
#include "MZRInspirationModuleNotFoundCell.h"

#include "GVKTheming.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMargin = 10;
}

MZRInspirationModuleNotFoundCell::MZRInspirationModuleNotFoundCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    m_titleLabel = new platform::ui::Label;
    m_titleLabel->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    m_titleLabel->setNumberOfLines(2);
    setFontClass(*m_titleLabel, QStringLiteral("FB3"));
    contentView()->addSubview(m_titleLabel);

    m_retryButton = new platform::ui::Button;
    m_retryButton->setTitle(platform::localizedString(QStringLiteral("offline_retry_button")));
    setFontClass(*m_retryButton, QStringLiteral("FB1"));
    m_retryButton->setHidden(true);
    contentView()->addSubview(m_retryButton);
}

bool MZRInspirationModuleNotFoundCell::showsRetry() const { return !m_retryButton->isHidden(); }

void MZRInspirationModuleNotFoundCell::setShowsRetry(bool shows)
{
    m_retryButton->setHidden(!shows);
    // The label's width depends on the button's visibility, so a change needs a new layout pass.
    setNeedsLayout();
}

void MZRInspirationModuleNotFoundCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    QRectF text = bounds().adjusted(kMargin, 0, -kMargin, 0);
    if (showsRetry()) {
        const QSizeF fitting = m_retryButton->sizeThatFits(text.size());
        // The button gets at most half the row. In a 320 wide cell the row spans 10 to 310: a
        // fitting width of 80.4 becomes 81, the button starts at 229 and the label ends at 219.
        const double width = std::min(std::ceil(fitting.width()), text.width() / 2);
        m_retryButton->setFrame(QRectF(text.right() - width, text.top(), width, text.height()));
        text.setRight(text.right() - width - kMargin);
    }
    m_titleLabel->setFrame(text);
}
