/*
 * Builds and lays out the strip above a list of audio samples. The constructor makes two localized
 * captions and two separators, and layoutSubviews places them anew from the current bounds on each
 * pass, so the frame given at construction only sets the separators' first width.
 */
#include "MZRAudioSamplesSectionHeaderView.h"

#include "GVKTheming.h"
#include "MZRViewAdditions.h"
#include "MZRViewElements.h"

#include "ui/Label.h"

namespace {
constexpr double kSideInset = 10;
} // namespace

MZRAudioSamplesSectionHeaderView::MZRAudioSamplesSectionHeaderView(const QRectF& frame) : platform::ui::View(frame)
{
    setBackgroundColor(platform::ui::Color::clearColor());
    m_nameLabel = new platform::ui::Label;
    m_lengthLabel = new platform::ui::Label;
    // Both captions share one font class, and layoutSubviews measures them with it.
    for (platform::ui::Label* label : {m_nameLabel, m_lengthLabel}) {
        setFontClass(*label, QStringLiteral("FCt"));
        addSubview(label);
    }
    setLocalizedText(*m_nameLabel, QStringLiteral("audio_samples_header_name"));
    setLocalizedText(*m_lengthLabel, QStringLiteral("audio_samples_header_length"));
    m_topSeparatorView = MZRViewElements::separatorViewWithWidth(frame.width());
    m_bottomSeparatorView = MZRViewElements::separatorViewWithWidth(frame.width());
    addSubview(m_topSeparatorView);
    addSubview(m_bottomSeparatorView);
}

void MZRAudioSamplesSectionHeaderView::setTopSeparatorHidden(bool hidden)
{
    m_topSeparatorHidden = hidden;
    m_topSeparatorView->setHidden(hidden);
}

void MZRAudioSamplesSectionHeaderView::layoutSubviews()
{
    const QRectF area = bounds();
    const QSizeF name = m_nameLabel->sizeThatFits(area.size());
    const QSizeF length = m_lengthLabel->sizeThatFits(area.size());
    // Each caption keeps its own measured size and is centred vertically: in a view 30 high, a
    // caption 14 high starts at 8.
    m_nameLabel->setFrame(QRectF(kSideInset, (area.height() - name.height()) / 2, name.width(), name.height()));
    m_lengthLabel->setFrame(
        QRectF(area.width() - kSideInset - length.width(), (area.height() - length.height()) / 2, length.width(), length.height()));
    // The thickness comes from MZRViewElements and is read back from the frame, so a layout pass
    // changes only the separators' place and width. Both are given the top one's thickness.
    const double weight = m_topSeparatorView->frame().height();
    m_topSeparatorView->setFrame(QRectF(0, 0, area.width(), weight));
    // Just below the view, where the first row's top edge is.
    m_bottomSeparatorView->setFrame(QRectF(0, area.height(), area.width(), weight));
}
