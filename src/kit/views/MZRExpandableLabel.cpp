/*
 * Shows a text either in full or shortened, with a localized marker appended when it can be
 * expanded. Setting the text or the expanded state rebuilds one attributed string, which measuring
 * and drawing both use, so the two agree. A left click released inside the label goes to the
 * delegate; the handler here toggles the state and asks the enclosing views for layout.
 */
#include "MZRExpandableLabel.h"

#include "GVKTheming.h"
#include "MZRTruncateToWidth.h"

#include "foundation/LocalizedStrings.h"

#include <QMouseEvent>
#include <QPainter>

using platform::ui::AttributedString;
using platform::ui::TextAttributes;

namespace {
const QString kMoreKey = QStringLiteral("generic_more_text");
const QString kLessKey = QStringLiteral("generic_less_text");
const QString kMarkerFontClass = QStringLiteral("FLi");
} // namespace

MZRExpandableLabel::MZRExpandableLabel(const QRectF& frame)
    : MZRAutoLayoutLabel(frame)
{
    setUserInteractionEnabled(true);
}

MZRExpandableLabel::~MZRExpandableLabel() { m_delegate = nullptr; }

void MZRExpandableLabel::setText(const QString& text)
{
    if (text.isNull()) {
        showAttributedText(AttributedString());
        return;
    }
    // The shortened form is computed only when the text changes, but showText() runs either way,
    // so setting the same text again picks up a changed font or colour.
    if (text != m_fullText) {
        m_fullText = text;
        m_truncatedText = mzr_stringByTruncatingToLength(text, m_truncatedLength, m_maxAllowedLength);
    }
    showText();
}

void MZRExpandableLabel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    showText();
}

// Works on the label passed in, not on this object.
void MZRExpandableLabel::didReceiveTapOnExpandableLabel(MZRExpandableLabel& label)
{
    label.setExpanded(!label.isExpanded());
    // Its height changed: the views that measure it (the one holding it, a column of such
    // views, what scrolls the column) lay out again.
    for (platform::ui::View* above = label.superview(); above; above = above->superview())
        above->setNeedsLayout();
}

void MZRExpandableLabel::showText()
{
    // A text that is not expandable is shown whole and without a marker, whatever the expanded
    // state is.
    if (!isExpandable())
        showAttributedText(attributedString(m_fullText, QString()));
    else if (m_expanded)
        showAttributedText(attributedString(m_fullText, kLessKey));
    else
        showAttributedText(attributedString(m_truncatedText, kMoreKey));
}

AttributedString MZRExpandableLabel::attributedString(const QString& text, const QString& appendixKey) const
{
    const TextAttributes ownLook{{platform::ui::kFontAttributeName, font().toVariant()},
                                 {platform::ui::kForegroundColorAttributeName, textColor().toVariant()}};
    // The look of the label's font class wins; its own font and colour serve only when the class
    // yields no attributes.
    AttributedString result(text, gvk_attributesForFontName(fontClass(*this)).value_or(ownLook));
    if (!appendixKey.isEmpty()) {
        // No-break spaces keep the marker whole at the end of the last line.
        QString marker = platform::localizedString(appendixKey, QString());
        marker.replace(QLatin1Char(' '), QChar(QChar::Nbsp));
        const TextAttributes linkLook{{platform::ui::kFontAttributeName, font().toVariant()},
                                      {platform::ui::kForegroundColorAttributeName, tintColor().toVariant()}};
        result.append(marker, gvk_attributesForFontName(kMarkerFontClass).value_or(linkLook));
    }
    return result;
}

void MZRExpandableLabel::showAttributedText(const AttributedString& text)
{
    m_attributedText = text;
    // The plain label keeps the shown text, for code that reads it as a label.
    Label::setText(text.isEmpty() ? QString() : text.string());
    update();
}

QSizeF MZRExpandableLabel::sizeThatFits(const QSizeF& size) const
{
    // Without an offered width this wraps at the width of the last layout, so the height matches
    // what is drawn there.
    return platform::ui::boundingSize(m_attributedText, measuringWidth(size));
}

void MZRExpandableLabel::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF area = bounds();
    const double height = platform::ui::boundingSize(m_attributedText, area.width()).height();
    painter.save();
    painter.setClipRect(area);
    // Centres the text vertically: a height of 40 in a label of 60 starts 10 points down.
    platform::ui::drawAttributedString(
        painter, m_attributedText, QRectF(area.left(), area.top() + (area.height() - height) / 2, area.width(), height));
    painter.restore();
}

void MZRExpandableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored event goes on to the parent widget, so other buttons keep working for the
        // views behind.
        event->ignore();
        return;
    }
    m_tracking = true;
}

void MZRExpandableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a left press that began on this label.
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = false;
    // Dragging out before letting go cancels the tap, as with a button.
    if (pointInside(pointFromWidgetPosition(event->position())) && m_delegate)
        m_delegate->didReceiveTapOnExpandableLabel(*this);
}
