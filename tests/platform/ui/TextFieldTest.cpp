/*
 * Types into a TextField through the QLineEdit among its children and compares what comes out: the
 * text, the textChanged signal, the posted notification and the delegate's calls. Text set in code
 * runs through the same fields first, to show that it stays silent. RecordingDelegate turns its
 * calls into strings in one list, so a single comparison covers their order and arguments. The
 * later tests follow the first responder from field to field, whose gain and loss begin and end
 * editing.
 */
#include "foundation/Device.h"
#include "foundation/NotificationCenter.h"
#include "ui/TextField.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Font;
using platform::ui::TextField;

// Both setters run before any key, so the count of 0 belongs to them alone and the later count of
// 1 to the single keystroke.
TEST(TextField, ReportsTheUsersEditsButNotTextSetInCode)
{
    TextField field(QRectF(0, 0, 200, 30));
    QSignalSpy changes(&field, &TextField::textChanged);
    field.setPlaceholder(QStringLiteral("Suchen"));
    field.setText(QStringLiteral("Krimi"));
    EXPECT_EQ(field.text(), QStringLiteral("Krimi"));
    EXPECT_EQ(field.placeholder(), QStringLiteral("Suchen"));
    EXPECT_EQ(changes.count(), 0);

    auto* edit = field.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // QLineEdit leaves its cursor at the end after setText(), so the key lands behind "Krimi".
    QTest::keyClicks(edit, QStringLiteral("s"));
    EXPECT_EQ(field.text(), QStringLiteral("Krimis"));
    // Stops the test on an empty spy, since at(0) below needs a recorded signal.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("Krimis"));
}

TEST(TextField, FillsItsBoundsInPixelsWithTheFontAtTheScreensScale)
{
    const testsupport::ScaleScope scale(2);
    TextField field(QRectF(10, 10, 200, 30));
    field.setFont(Font::systemFontOfSize(15));
    // Lays out now; the geometry is read without a turn of the event loop.
    field.layoutIfNeeded();
    const auto* edit = field.findChild<QLineEdit*>();
    // A child's geometry is relative to its parent, so the field's own 10, 10 does not show up
    // here. The size is 200 x 30 points times 2.
    EXPECT_EQ(edit->geometry(), QRect(0, 0, 400, 60));
    EXPECT_EQ(edit->font().pixelSize(), 30);
}

namespace {

// Records what the field asks and tells; refuses any change that inserts `refused`.
struct RecordingDelegate : platform::ui::TextFieldDelegate {
    // One delegate may serve several fields; the object name tells their entries apart, so a test
    // sets it before editing begins.
    void textFieldDidBeginEditing(TextField* field) override { events << QStringLiteral("begin ") + field->objectName(); }
    void textFieldDidEndEditing(TextField* field) override { events << QStringLiteral("end ") + field->objectName(); }
    // The range lies in the text before the change. Typing gives length 0 and the typed text;
    // deleting gives the length removed and an empty replacement.
    bool textFieldShouldChangeCharactersInRange(TextField*, qsizetype location, qsizetype length,
                                                const QString& replacement) override
    {
        // Logged before the answer is worked out, so a refused change is on record too.
        events << QStringLiteral("change %1 %2 %3").arg(location).arg(length).arg(replacement);
        // Compares the whole replacement: "!" alone is refused, while a deletion, with its empty
        // replacement, passes.
        return replacement != refused;
    }
    bool textFieldShouldReturn(TextField*) override
    {
        events << QStringLiteral("return");
        return true;
    }

    QString refused = QStringLiteral("!");
    QStringList events;
};

// The field keeps ownership of the edit; the pointer is good for as long as the field lives.
QLineEdit* lineEditOf(TextField& field) { return field.findChild<QLineEdit*>(); }

} // namespace

TEST(TextField, PostsTheTextChangeForEveryKeystrokeWithTheFieldAsSender)
{
    TextField field(QRectF(0, 0, 200, 30));
    TextField other(QRectF(0, 0, 200, 30));
    QStringList seen;
    int fromOther = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Both observers register under the address of seen, the one that removeObserver() names
    // below. The last argument restricts an observer to one sender.
    center.addObserver(&seen, platform::ui::TextFieldTextDidChangeNotification,
                       [&](const platform::Notification&) { seen << field.text(); }, &field);
    // Nobody types into other, so this counter moves only if a change in field is delivered under
    // the wrong sender.
    center.addObserver(&seen, platform::ui::TextFieldTextDidChangeNotification,
                       [&](const platform::Notification&) { ++fromOther; }, &other);

    // Leaves the field empty again for the typing; an entry "in code" or "" in seen would give
    // these calls away.
    field.setText(QStringLiteral("in code"));
    field.setText(QString());
    QTest::keyClicks(lineEditOf(field), QStringLiteral("abc"));
    QTest::keyClick(lineEditOf(field), Qt::Key_Backspace);
    // The observers refer to locals of this test and must be gone from the center before those
    // are.
    center.removeObserver(&seen);

    // Each entry is the text read inside the notification, so the field already holds the new text
    // when it posts.
    EXPECT_EQ(seen, QStringList({"a", "ab", "abc", "ab"}));
    EXPECT_EQ(fromOther, 0);
}

TEST(TextField, AsksTheDelegateBeforeEachChangeAndKeepsTheTextWhenRefused)
{
    TextField field(QRectF(0, 0, 200, 30));
    RecordingDelegate delegate;
    field.setDelegate(&delegate);
    QSignalSpy changes(&field, &TextField::textChanged);
    field.setText(QStringLiteral("ab"));

    // From "ab" the c asks with 2 0 and is let in; the "!" then asks with 3 0 and is refused,
    // which leaves "abc" and one signal.
    QTest::keyClicks(lineEditOf(field), QStringLiteral("c!"));
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    EXPECT_EQ(changes.count(), 1);
    // The refused keystroke leaves the cursor where typing goes on.
    QTest::keyClick(lineEditOf(field), Qt::Key_Home);
    // With the cursor at 0, Delete asks for location 0, length 1. Moving the cursor by Home asks
    // nothing.
    QTest::keyClick(lineEditOf(field), Qt::Key_Delete);
    QTest::keyClick(lineEditOf(field), Qt::Key_Return);

    EXPECT_EQ(field.text(), QStringLiteral("bc"));
    // Setting "ab" in code left no entry. The blank after "change 0 1" comes from the empty
    // replacement.
    EXPECT_EQ(delegate.events, QStringList({"change 2 0 c", "change 3 0 !", "change 0 1 ", "return"}));
    // The delegate is declared after the field and so destroyed before it; the field must let go
    // of it first.
    field.setDelegate(nullptr);
}

TEST(TextField, SecureEntryAndTheEmailKeyboardAreSeparateSettings)
{
    // What is set on the field, then what its line edit should show for it.
    struct Case {
        bool secure;
        TextField::KeyboardType keyboard;
        QLineEdit::EchoMode echo;
        Qt::InputMethodHints hints;
    };
    const Case cases[] = {
        {false, TextField::KeyboardType::Default, QLineEdit::Normal, Qt::ImhNone},
        {false, TextField::KeyboardType::EmailAddress, QLineEdit::Normal, Qt::ImhEmailCharactersOnly},
        {true, TextField::KeyboardType::Default, QLineEdit::Password, Qt::ImhNone},
    };
    for (const Case& c : cases) {
        TextField field;
        // Set and take back, so a reused field is left as asked.
        field.setSecureTextEntry(!c.secure);
        field.setKeyboardType(TextField::KeyboardType::EmailAddress);
        field.setSecureTextEntry(c.secure);
        field.setKeyboardType(c.keyboard);
        EXPECT_EQ(field.isSecureTextEntry(), c.secure);
        EXPECT_EQ(field.keyboardType(), c.keyboard);
        EXPECT_EQ(lineEditOf(field)->echoMode(), c.echo);
        // Masked on both sides, as QLineEdit sets further input hints of its own in Password mode.
        EXPECT_EQ(lineEditOf(field)->inputMethodHints() & Qt::ImhEmailCharactersOnly,
                  c.hints & Qt::ImhEmailCharactersOnly);
    }
}

TEST(TextField, OneFieldAtATimeIsTheFirstResponder)
{
    RecordingDelegate delegate;
    TextField name;
    TextField password;
    name.setObjectName(QStringLiteral("name"));
    password.setObjectName(QStringLiteral("password"));
    name.setDelegate(&delegate);
    password.setDelegate(&delegate);

    EXPECT_TRUE(name.becomeFirstResponder());
    // Asking again while already editing succeeds but adds no second "begin name".
    EXPECT_TRUE(name.becomeFirstResponder());
    // Taking over ends the other field's editing first: "end name" comes before "begin password".
    EXPECT_TRUE(password.becomeFirstResponder());
    EXPECT_FALSE(name.isFirstResponder());
    EXPECT_TRUE(password.isFirstResponder());
    // The name field lost its place above, so this succeeds without another "end name".
    EXPECT_TRUE(name.resignFirstResponder());
    EXPECT_TRUE(password.resignFirstResponder());
    EXPECT_FALSE(password.isFirstResponder());

    EXPECT_EQ(delegate.events, QStringList({"begin name", "end name", "begin password", "end password"}));
    name.setDelegate(nullptr);
    password.setDelegate(nullptr);
}

TEST(TextField, AFieldDestroyedWhileEditingLeavesNoFirstResponder)
{
    TextField other;
    {
        TextField editing;
        // The scope ends while this field is still the first responder; nobody resigns for it.
        editing.becomeFirstResponder();
    }
    EXPECT_FALSE(other.isFirstResponder());
    // Taking over normally ends editing in the previous holder, which here no longer exists.
    EXPECT_TRUE(other.becomeFirstResponder());
    other.resignFirstResponder();
}

// An attributed placeholder shows its text in the colour of its start.
TEST(TextField, AnAttributedPlaceholderTakesItsColour)
{
    TextField field(QRectF(0, 0, 200, 30));
    const platform::ui::Color soft(0.42f, 0.42f, 0.42f);
    platform::AttributedString placeholder(QStringLiteral("Titel"),
                                           {{platform::ui::kForegroundColorAttributeName, QVariant::fromValue(soft)}});
    field.setAttributedPlaceholder(placeholder);
    const auto* edit = field.findChild<QLineEdit*>();
    EXPECT_EQ(field.placeholder(), QStringLiteral("Titel"));
    EXPECT_EQ(field.attributedPlaceholder(), placeholder);
    // QLineEdit draws its placeholder in this palette role, so the colour has to arrive there and
    // not just in the stored attributes.
    EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText), soft.toQColor());
}

// A text longer than the field, typed in, shows from its start once editing ends, not
// scrolled to where the typing stopped.
TEST(TextField, AFieldNoLongerEditedShowsItsTextFromTheStart)
{
    // Too narrow for the text typed below, so the edit has to scroll.
    TextField field(QRectF(0, 0, 80, 30));
    auto* edit = field.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    field.becomeFirstResponder();
    QTest::keyClicks(edit, QStringLiteral("kunde@test.mzr-shop.example"));
    // QLineEdit keeps its cursor in sight, so the cursor's position stands for the scrolling: the
    // end while typing, 0 once editing is over.
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    field.resignFirstResponder();
    EXPECT_EQ(edit->cursorPosition(), 0);
}
