#pragma once

#include "MZRAutoLayoutLabel.h"
#include "MZRExpandableLabelDelegate.h"

#include "ui/AttributedString.h"

// A label that shows a long text shortened, followed by a tappable "more" marker, and the
// whole text followed by a "less" marker once expanded. Texts up to maxAllowedLength
// UTF-16 units show whole, without a marker.
class MZRExpandableLabel : public MZRAutoLayoutLabel, public MZRExpandableLabelDelegate {
    Q_OBJECT

public:
    explicit MZRExpandableLabel(const QRectF& frame = QRectF());
    ~MZRExpandableLabel() override;

    // A null text shows nothing and keeps the texts it had; any other text is shortened
    // once, when it differs from the full text, and shown in the current state.
    void setText(const QString& text) override;
    // The whole text last given.
    QString text() const override { return m_fullText; }
    QString fullText() const { return m_fullText; }
    QString truncatedText() const { return m_truncatedText; }
    // What the label shows now: the text in the label's font class (its own font and
    // colour without one) and the marker in the link font class "FLi".
    platform::ui::AttributedString attributedText() const override { return m_attributedText; }

    // Set both before the first text; a change does not shorten the current text again.
    unsigned maxAllowedLength() const { return m_maxAllowedLength; }
    void setMaxAllowedLength(unsigned length) { m_maxAllowedLength = length; }
    unsigned truncatedLength() const { return m_truncatedLength; }
    void setTruncatedLength(unsigned length) { m_truncatedLength = length; }

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isExpandable() const { return m_truncatedText != m_fullText; }

    // Not owned, and to be cleared by an owner that goes first; the label itself from the
    // start. With none, taps do nothing.
    MZRExpandableLabelDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRExpandableLabelDelegate* delegate) { m_delegate = delegate; }

    // Its own delegate: a tap toggles between short and full.
    void didReceiveTapOnExpandableLabel(MZRExpandableLabel& label) override;

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showText();
    void showAttributedText(const platform::ui::AttributedString& text);
    platform::ui::AttributedString attributedString(const QString& text, const QString& appendixKey) const;

    QString m_fullText;
    QString m_truncatedText;
    platform::ui::AttributedString m_attributedText;
    unsigned m_maxAllowedLength = 0;
    unsigned m_truncatedLength = 0;
    bool m_expanded = false;
    bool m_tracking = false;
    MZRExpandableLabelDelegate* m_delegate = this;
};
