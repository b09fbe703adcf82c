#include "ui/TextView.h"

#include "foundation/Device.h"

#include <QPalette>
#include <QPlainTextEdit>

namespace platform::ui {

TextView::TextView(const QRectF& frame)
    : View(frame)
    , m_font(Font::systemFontOfSize(12))
{
    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setFrameShape(QFrame::NoFrame);
    applyFont();
    setNeedsLayout();
}

QString TextView::text() const { return m_textEdit->toPlainText(); }

void TextView::setText(const QString& text) { m_textEdit->setPlainText(text); }

void TextView::setFont(const Font& font)
{
    m_font = font;
    applyFont();
}

void TextView::setTextColor(const Color& color)
{
    m_textColor = color.isValid() ? color : Color::blackColor();
    QPalette palette = m_textEdit->palette();
    palette.setColor(QPalette::Text, m_textColor.toQColor());
    m_textEdit->setPalette(palette);
}

bool TextView::isEditable() const { return !m_textEdit->isReadOnly(); }

void TextView::setEditable(bool editable) { m_textEdit->setReadOnly(!editable); }

void TextView::layoutSubviews()
{
    View::layoutSubviews();
    applyFont();
    m_textEdit->setGeometry(pixelRectForFrame(bounds(), bounds().topLeft()));
}

void TextView::applyFont()
{
    QFont font = m_font.toQFont();
    font.setPixelSize(qMax(1, qRound(m_font.pointSize() * Device::scale())));
    m_textEdit->setFont(font);
}

} // namespace platform::ui
