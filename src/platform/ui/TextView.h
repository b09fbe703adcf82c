#pragma once

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/View.h"

#include <QMarginsF>

class QPlainTextEdit;

namespace platform::ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // After each change of the text the user makes; text set in code tells no one.
    virtual void textViewDidChange(TextView* textView) = 0;
};

// Multi-line text that fills its bounds, scrolling when longer; editable unless told
// otherwise. One font and one text colour.
class TextView : public View {
    Q_OBJECT

public:
    explicit TextView(const QRectF& frame = QRectF());
    ~TextView() override;

    QString text() const;
    // Tells no one: the delegate hears of the user's edits.
    void setText(const QString& text);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    // An invalid colour gives the default, black.
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    bool isEditable() const;
    void setEditable(bool editable);

    // Room between the bounds and the text, in points; 8 above and below by default.
    QMarginsF textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(const QMarginsF& inset);
    // Room at either end of each line, inside the inset; 5 points by default.
    double lineFragmentPadding() const { return m_lineFragmentPadding; }
    void setLineFragmentPadding(double padding);

    // Not owned; clear it before the delegate goes.
    TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }

    bool becomeFirstResponder();

protected:
    void layoutSubviews() override;

private:
    void applyFont();
    void applyMargins();

    QPlainTextEdit* m_textEdit = nullptr;
    Font m_font;
    Color m_textColor = Color::blackColor();
    QMarginsF m_textContainerInset{0, 8, 0, 8};
    double m_lineFragmentPadding = 5;
    TextViewDelegate* m_delegate = nullptr;
    bool m_settingText = false;
};

} // namespace platform::ui
