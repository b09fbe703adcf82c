/*
 * Wraps a QLineEdit and turns its edits and focus changes into delegate calls, a signal and a
 * notification. One static pointer names the field being edited; explicit calls and focus events
 * both go through it, so the order in which it is changed decides how often a delegate is told.
 * m_acceptedText keeps the last text set by code or let through by the delegate. Each user edit is
 * compared with it and, when refused, rolled back to it.
 */
#include "ui/TextField.h"

#include "foundation/Device.h"
#include "foundation/NotificationCenter.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace platform::ui {

QPointer<TextField> TextField::s_firstResponder;

TextField::TextField(const QRectF& frame)
    : View(frame)
    , m_font(Font::systemFontOfSize(17))
{
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setFrame(false);
    // Keyboard focus lands on the inner line edit, not on this view, so its focus events are
    // watched from here.
    m_lineEdit->installEventFilter(this);
    // textEdited is emitted for user edits but not for setText, so text set by code, including a
    // rollback, does not come back into userEdited.
    connect(m_lineEdit, &QLineEdit::textEdited, this, &TextField::userEdited);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_delegate)
            m_delegate->textFieldShouldReturn(this);
    });
    applyFont();
    setNeedsLayout();
}

TextField::~TextField()
{
    // Ending editing here would call a delegate that may be going too.
    if (s_firstResponder == this)
        s_firstResponder = nullptr;
}

QString TextField::text() const { return m_lineEdit->text(); }

void TextField::setText(const QString& text)
{
    m_lineEdit->setText(text);
    // Text set by code becomes the base for the next edit without the delegate being asked.
    m_acceptedText = text;
}

QString TextField::placeholder() const { return m_lineEdit->placeholderText(); }

void TextField::setPlaceholder(const QString& placeholder)
{
    m_attributedPlaceholder = AttributedString(placeholder);
    m_lineEdit->setPlaceholderText(placeholder);
}

void TextField::setAttributedPlaceholder(const AttributedString& placeholder)
{
    m_attributedPlaceholder = placeholder;
    m_lineEdit->setPlaceholderText(placeholder.string());
    // The line edit has one placeholder colour, so the attributes at the first character stand for
    // the whole string.
    const Color color = Color::fromVariant(placeholder.attributesAtIndex(0).value(kForegroundColorAttributeName));
    if (color.isValid()) {
        QPalette palette = m_lineEdit->palette();
        palette.setColor(QPalette::PlaceholderText, color.toQColor());
        m_lineEdit->setPalette(palette);
    }
}

void TextField::setFont(const Font& font)
{
    m_font = font;
    applyFont();
}

void TextField::setTextColor(const Color& color)
{
    m_textColor = color.isValid() ? color : Color::blackColor();
    QPalette palette = m_lineEdit->palette();
    palette.setColor(QPalette::Text, m_textColor.toQColor());
    m_lineEdit->setPalette(palette);
}

bool TextField::isSecureTextEntry() const { return m_lineEdit->echoMode() == QLineEdit::Password; }

void TextField::setSecureTextEntry(bool secure)
{
    m_lineEdit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    m_lineEdit->setInputMethodHints(type == KeyboardType::EmailAddress ? Qt::ImhEmailCharactersOnly
                                                                       : Qt::ImhNone);
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    // The previous field resigns first, so its delegate hears the end of editing before this
    // field's delegate hears the beginning.
    if (TextField* previous = s_firstResponder)
        previous->resignFirstResponder();
    // Set before setFocus, which can deliver FocusIn at once; the event filter then calls this
    // method again, and the check at the top stops a second begin message.
    s_firstResponder = this;
    m_lineEdit->setFocus(Qt::OtherFocusReason);
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(this);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    endEditing();
    // Comes after endEditing has cleared the pointer, so the FocusOut this causes does not end
    // editing a second time.
    if (m_lineEdit->hasFocus())
        m_lineEdit->clearFocus();
    return true;
}

void TextField::endEditing()
{
    s_firstResponder = nullptr;
    // A field no longer edited shows its text from the start: a long address typed in
    // would otherwise stay scrolled to its end, its first letters cut.
    m_lineEdit->setCursorPosition(0);
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this);
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit) {
        // A click into the field starts editing; focus lost to another widget ends it,
        // but not a window going to the back or a popup opening.
        if (event->type() == QEvent::FocusIn) {
            becomeFirstResponder();
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Through the two excepted reasons the field stays first responder, so the FocusIn on
            // return does not announce a new beginning.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isFirstResponder())
                endEditing();
        }
    }
    return View::eventFilter(watched, event);
}

void TextField::userEdited(const QString& text)
{
    if (m_delegate) {
        // The edited range: what lies between the common start and the common end.
        const QString& before = m_acceptedText;
        // Changing "hello" to "help" gives prefix 3 and suffix 0: the delegate is asked about
        // range start 3, length 2, with replacement "p".
        const qsizetype shorter = std::min(before.size(), text.size());
        qsizetype prefix = 0;
        while (prefix < shorter && before.at(prefix) == text.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        // The limit keeps the suffix off characters already counted in the prefix. From "aa" to
        // "aaa" the prefix is 2 and the suffix 0, an insertion of "a" at 2; without the limit the
        // suffix would also be 2 and the range length -2.
        while (suffix < shorter - prefix
               && before.at(before.size() - 1 - suffix) == text.at(text.size() - 1 - suffix))
            ++suffix;
        const QString replacement = text.mid(prefix, text.size() - prefix - suffix);
        if (!m_delegate->textFieldShouldChangeCharactersInRange(this, prefix, before.size() - prefix - suffix,
                                                                replacement)) {
            // before refers to m_acceptedText itself, so when the delegate calls setText and then
            // refuses the edit, the text it set is what stays.
            m_lineEdit->setText(before);
            // setText leaves the cursor at the end; this returns it to where the refused edit
            // began.
            m_lineEdit->setCursorPosition(int(prefix));
            return;
        }
    }
    // Stored before anyone is told, so a listener that calls setText does not have its text
    // overwritten here.
    m_acceptedText = text;
    Q_EMIT textChanged(text);
    NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification, this);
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
    // 17 points at scale 2 become 34 pixels; the lower bound of 1 is there because QFont does not
    // accept a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(m_font.pointSize() * Device::scale())));
    m_lineEdit->setFont(font);
}

} // namespace platform::ui
