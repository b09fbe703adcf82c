/*
 * Hosts a Qt plain-text editor as a child widget and converts its measures from points to device
 * pixels. The editor holds the text and the read-only state; font, colour, inset and padding are
 * kept here and pushed into it. Setters push at once, and a layout pass pushes font and margins
 * again before fitting the editor to the bounds.
 */
#include "ui/TextView.h"

#include "foundation/Device.h"

#include <QPalette>
#include <QPlainTextEdit>

namespace platform::ui {

namespace {

// Qt keeps the margins of the text area to its subclasses.
class InsetPlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    using QPlainTextEdit::setViewportMargins;
};

} // namespace

TextView::TextView(const QRectF& frame)
    : View(frame)
    , m_font(Font::systemFontOfSize(12))
{
    m_textEdit = new InsetPlainTextEdit(this);
    m_textEdit->setFrameShape(QFrame::NoFrame);
    // The inset and padding alone make the room around the text.
    m_textEdit->document()->setDocumentMargin(0);
    connect(m_textEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText && m_delegate)
            m_delegate->textViewDidChange(this);
    });
    applyFont();
    setNeedsLayout();
}

TextView::~TextView() = default;

QString TextView::text() const { return m_textEdit->toPlainText(); }

void TextView::setText(const QString& text)
{
    // setPlainText emits textChanged before it returns, so the flag must be up around the call for
    // the handler to skip the delegate.
    m_settingText = true;
    m_textEdit->setPlainText(text);
    m_settingText = false;
}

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

void TextView::setTextContainerInset(const QMarginsF& inset)
{
    m_textContainerInset = inset;
    applyMargins();
}

void TextView::setLineFragmentPadding(double padding)
{
    m_lineFragmentPadding = padding;
    applyMargins();
}

bool TextView::becomeFirstResponder()
{
    if (!isEditable())
        return false;
    m_textEdit->setFocus(Qt::OtherFocusReason);
    return true;
}

void TextView::layoutSubviews()
{
    View::layoutSubviews();
    applyFont();
    applyMargins();
    // Passing the bounds' own origin cancels it, so the editor starts at pixel 0,0 even when the
    // bounds are shifted.
    m_textEdit->setGeometry(pixelRectForFrame(bounds(), bounds().topLeft()));
}

void TextView::applyFont()
{
    QFont font = m_font.toQFont();
    // At least 1, as QFont rejects a pixel size of zero or less; 12 points at scale 2 give 24
    // pixels.
    font.setPixelSize(qMax(1, qRound(m_font.pointSize() * Device::scale())));
    m_textEdit->setFont(font);
}

void TextView::applyMargins()
{
    const double scale = Device::scale();
    const QMarginsF inset = m_textContainerInset;
    // Negative sums become 0. With the defaults at scale 2, the sides get (0 + 5) * 2 = 10 pixels,
    // top and bottom 16.
    const auto pixels = [scale](double points) { return qMax(0, qRound(points * scale)); };
    // The cast holds because the constructor creates the editor as this subclass.
    static_cast<InsetPlainTextEdit*>(m_textEdit)
        ->setViewportMargins(pixels(inset.left() + m_lineFragmentPadding), pixels(inset.top()),
                             pixels(inset.right() + m_lineFragmentPadding), pixels(inset.bottom()));
}

} // namespace platform::ui
