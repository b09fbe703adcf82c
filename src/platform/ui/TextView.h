#pragma once

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/View.h"

class QPlainTextEdit;

namespace platform::ui {

// Multi-line text that fills its bounds, scrolling when longer; editable unless told
// otherwise. One font and one text colour.
class TextView : public View {
    Q_OBJECT

public:
    explicit TextView(const QRectF& frame = QRectF());

    QString text() const;
    void setText(const QString& text);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    // An invalid colour gives the default, black.
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    bool isEditable() const;
    void setEditable(bool editable);

protected:
    void layoutSubviews() override;

private:
    void applyFont();

    QPlainTextEdit* m_textEdit = nullptr;
    Font m_font;
    Color m_textColor = Color::blackColor();
};

} // namespace platform::ui
