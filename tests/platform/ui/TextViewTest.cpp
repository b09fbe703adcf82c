#include "ui/TextView.h"

#include "TestSupport.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::TextView;

namespace {

struct ChangeRecorder : platform::ui::TextViewDelegate {
    void textViewDidChange(TextView* textView) override { texts << textView->text(); }
    QStringList texts;
};

// Where the text area lies within the view, in pixels.
QRect textArea(TextView& view)
{
    view.show();
    view.layoutIfNeeded();
    auto* edit = view.findChild<QPlainTextEdit*>();
    return edit->viewport()->geometry().translated(edit->geometry().topLeft());
}

} // namespace

// The delegate hears every change the user makes, deleting too; text set in code is
// not the user's.
TEST(TextView, TellsItsDelegateOfEachEditButNotOfTextSetInCode)
{
    TextView view(QRectF(0, 0, 200, 100));
    ChangeRecorder recorder;
    view.setDelegate(&recorder);
    view.setText(QStringLiteral("Gut"));
    EXPECT_TRUE(recorder.texts.isEmpty());
    auto* edit = view.findChild<QPlainTextEdit*>();
    ASSERT_TRUE(edit);
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral("es"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(recorder.texts, (QStringList{QStringLiteral("Gute"), QStringLiteral("Gutes"), QStringLiteral("Gute")}));
    view.setDelegate(nullptr);
}

// The text starts after the container inset and the line padding: by default 8 points
// from the top and 5 from the side; set to nothing, at the view's corner.
TEST(TextView, TheTextStartsAfterItsInsetAndLinePadding)
{
    const testsupport::ScaleScope scale(2);
    TextView view(QRectF(0, 0, 200, 100));
    EXPECT_EQ(textArea(view), QRect(10, 16, 380, 168));
    view.setTextContainerInset(QMarginsF(1, 2, 3, 4));
    view.setLineFragmentPadding(0);
    EXPECT_EQ(textArea(view), QRect(2, 4, 392, 188));
    view.setTextContainerInset(QMarginsF());
    EXPECT_EQ(textArea(view), QRect(0, 0, 400, 200));
}
