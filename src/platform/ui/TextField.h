#pragma once

#include "ui/Font.h"
#include "ui/View.h"

class QLineEdit;

namespace platform::ui {

// A one-line text entry that fills its bounds: the text, a placeholder shown while it
// is empty, and a font in points.
class TextField : public View {
    Q_OBJECT

public:
    explicit TextField(const QRectF& frame = QRectF());

    QString text() const;
    // Tells no one: textChanged is for the user's edits.
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    Font font() const { return m_font; }
    void setFont(const Font& font);

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void layoutSubviews() override;

private:
    void applyFont();

    QLineEdit* m_lineEdit = nullptr;
    Font m_font;
};

} // namespace platform::ui
