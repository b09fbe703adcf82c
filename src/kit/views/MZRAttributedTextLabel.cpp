#include "MZRAttributedTextLabel.h"

#include "MZRTruncateToWidth.h"

#include <QPainter>

#include <cmath>

using platform::ui::AttributedString;
using platform::ui::Label;

namespace {

// Runs without a font or colour of their own take the label's.
AttributedString withLabelDefaults(const AttributedString& text, const Label& label)
{
    AttributedString shown;
    for (const AttributedString::Run& run : text.runs()) {
        QVariantMap attributes = run.attributes;
        if (!attributes.contains(platform::ui::kFontAttributeName))
            attributes.insert(platform::ui::kFontAttributeName, QVariant::fromValue(label.font()));
        if (!attributes.contains(platform::ui::kForegroundColorAttributeName))
            attributes.insert(platform::ui::kForegroundColorAttributeName, QVariant::fromValue(label.textColor()));
        shown.append(run.text, attributes);
    }
    return shown;
}

// The first `length` characters, each in its run's attributes, and "…" in the attributes of
// the last character kept.
AttributedString cutWithEllipsis(const AttributedString& text, qsizetype length)
{
    AttributedString cut;
    QVariantMap last;
    for (const AttributedString::Run& run : text.runs()) {
        if (length <= 0)
            break;
        cut.append(run.text.left(length), run.attributes);
        last = run.attributes;
        length -= run.text.size();
    }
    cut.append(QStringLiteral("\u2026"), last);
    return cut;
}

// The longest start of the text that fits `height` with an ellipsis after it: the lines
// before the last break at words, the last one is cut where the room ends, as a label
// truncating its tail does.
AttributedString truncatedTail(const AttributedString& text, double width, double height)
{
    const QString plain = text.string();
    const auto fits = [&](qsizetype length) {
        return platform::ui::boundingSize(cutWithEllipsis(text, length), width).height() <= height;
    };
    qsizetype low = 0;
    qsizetype high = plain.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    // Cut between whole characters: half an emoji or a flag draws as a stray glyph.
    qsizetype length = mzr_graphemeBoundaryAtOrBefore(plain, low);
    while (length > 0 && plain.at(length - 1).isSpace())
        --length;
    return cutWithEllipsis(text, length);
}

} // namespace

MZRAttributedTextLabel::MZRAttributedTextLabel(const QRectF& frame)
    : Label(frame)
{
}

void MZRAttributedTextLabel::setAttributedText(const AttributedString& text)
{
    m_attributedText = text;
    Label::setText(text.string());
    setNeedsDisplay();
}

void MZRAttributedTextLabel::setText(const QString& text)
{
    m_attributedText = AttributedString();
    Label::setText(text);
}

QSizeF MZRAttributedTextLabel::sizeThatFits(const QSizeF& size) const
{
    if (m_attributedText.isEmpty())
        return Label::sizeThatFits(size);
    const double maxWidth = numberOfLines() == 1 ? 0 : size.width();
    return platform::ui::boundingSize(withLabelDefaults(m_attributedText, *this), maxWidth);
}

QSizeF MZRAttributedTextLabel::sizeForAttributedText(const AttributedString& text) const
{
    return platform::ui::boundingSize(withLabelDefaults(text, *this), 0);
}

bool MZRAttributedTextLabel::isTruncated() const
{
    if (m_attributedText.isEmpty())
        return false;
    const AttributedString shown = withLabelDefaults(m_attributedText, *this);
    if (numberOfLines() == 1)
        return platform::ui::boundingSize(shown, 0).width() > std::ceil(bounds().width());
    return platform::ui::boundingSize(shown, bounds().width()).height() > std::ceil(bounds().height());
}

void MZRAttributedTextLabel::drawRect(QPainter& painter, const QRectF& rect)
{
    if (m_attributedText.isEmpty()) {
        Label::drawRect(painter, rect);
        return;
    }
    const AttributedString shown = withLabelDefaults(m_attributedText, *this);
    const QRectF area = bounds();
    const double width = numberOfLines() == 1 ? 0 : area.width();
    const QSizeF size = platform::ui::boundingSize(shown, width);
    painter.save();
    painter.setClipRect(area);
    // Centred vertically, as the plain label draws; wrapped text beyond a line limit shows
    // its first lines and is cut below.
    const bool cutBelow = numberOfLines() > 1 && size.height() > area.height();
    const double top = cutBelow ? area.top() : area.top() + (area.height() - size.height()) / 2;
    if (cutBelow && lineBreakMode() == LineBreakMode::TruncateTail) {
        platform::ui::drawAttributedString(painter, displayedAttributedText(), area);
        painter.restore();
        return;
    }
    platform::ui::drawAttributedString(painter, shown, QRectF(area.left(), top, area.width(), size.height()));
    painter.restore();
}

AttributedString MZRAttributedTextLabel::displayedAttributedText() const
{
    if (m_attributedText.isEmpty())
        return m_attributedText;
    const AttributedString shown = withLabelDefaults(m_attributedText, *this);
    const QRectF area = bounds();
    if (numberOfLines() <= 1 || lineBreakMode() != LineBreakMode::TruncateTail
        || platform::ui::boundingSize(shown, area.width()).height() <= area.height())
        return shown;
    return truncatedTail(shown, area.width(), area.height());
}
