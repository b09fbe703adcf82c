#pragma once

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/View.h"

#include <QPointer>

class QLineEdit;

namespace platform::ui {

class TextField;

// Posted after each edit the user makes (a keystroke, a paste, a cut), with the field
// as sender; text set in code posts nothing.
inline const QString TextFieldTextDidChangeNotification = QStringLiteral("UITextFieldTextDidChangeNotification");

// Every answer has a default, so a delegate overrides only what it cares about.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField* /*field*/) {}
    virtual void textFieldDidEndEditing(TextField* /*field*/) {}
    // `length` characters from `location` are about to become `replacement`; false
    // keeps the text as it was.
    virtual bool textFieldShouldChangeCharactersInRange(TextField* /*field*/, qsizetype /*location*/,
                                                        qsizetype /*length*/, const QString& /*replacement*/)
    {
        return true;
    }
    // The return key; the field does nothing else with it.
    virtual bool textFieldShouldReturn(TextField* /*field*/) { return true; }
};

// A one-line text entry that fills its bounds: the text, a placeholder shown while it
// is empty, and a font in points.
//
// One field at a time is the first responder: it edits, and the previous one ends
// editing. This holds while the window is inactive too (tests, a window in the back).
class TextField : public View {
    Q_OBJECT

public:
    // The values are the ones the app's item types store.
    enum class KeyboardType { Default = 0, EmailAddress = 7 };

    explicit TextField(const QRectF& frame = QRectF());
    ~TextField() override;

    QString text() const;
    // Tells no one: textChanged and the notification are for the user's edits.
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    // The placeholder's text in the colour of the text's start (the font stays the field's).
    AttributedString attributedPlaceholder() const { return m_attributedPlaceholder; }
    void setAttributedPlaceholder(const AttributedString& placeholder);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    // An invalid colour gives the default, black.
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);

    // Not owned; clear it before the delegate goes.
    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    // Secure entry echoes dots and refuses copy and cut.
    bool isSecureTextEntry() const;
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    bool isFirstResponder() const { return s_firstResponder == this; }
    bool becomeFirstResponder();
    bool resignFirstResponder();

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFont();
    void userEdited(const QString& text);
    void endEditing();

    static QPointer<TextField> s_firstResponder;

    QLineEdit* m_lineEdit = nullptr;
    Font m_font;
    Color m_textColor = Color::blackColor();
    TextFieldDelegate* m_delegate = nullptr;
    KeyboardType m_keyboardType = KeyboardType::Default;
    AttributedString m_attributedPlaceholder;
    // The text before the edit in progress, to undo a refused change.
    QString m_acceptedText;
};

} // namespace platform::ui
