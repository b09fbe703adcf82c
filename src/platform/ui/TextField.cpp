#include "ui/TextField.h"

#include "foundation/Device.h"

#include <QLineEdit>

namespace platform::ui {

TextField::TextField(const QRectF& frame)
    : View(frame)
    , m_font(Font::systemFontOfSize(17))
{
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setFrame(false);
    connect(m_lineEdit, &QLineEdit::textEdited, this, &TextField::textChanged);
    applyFont();
    setNeedsLayout();
}

QString TextField::text() const { return m_lineEdit->text(); }

void TextField::setText(const QString& text) { m_lineEdit->setText(text); }

QString TextField::placeholder() const { return m_lineEdit->placeholderText(); }

void TextField::setPlaceholder(const QString& placeholder) { m_lineEdit->setPlaceholderText(placeholder); }

void TextField::setFont(const Font& font)
{
    m_font = font;
    applyFont();
}

void TextField::layoutSubviews()
{
    // The line edit is a plain widget: pixels, at the scale of the moment.
    applyFont();
    m_lineEdit->setGeometry(pixelRectForFrame(bounds(), bounds().topLeft()));
}

void TextField::applyFont()
{
    QFont font = m_font.toQFont();
    font.setPixelSize(qMax(1, qRound(m_font.pointSize() * Device::scale())));
    m_lineEdit->setFont(font);
}

} // namespace platform::ui
