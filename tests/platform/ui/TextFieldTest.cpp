#include "foundation/Device.h"
#include "ui/TextField.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Font;
using platform::ui::TextField;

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
    QTest::keyClicks(edit, QStringLiteral("s"));
    EXPECT_EQ(field.text(), QStringLiteral("Krimis"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("Krimis"));
}

TEST(TextField, FillsItsBoundsInPixelsWithTheFontAtTheScreensScale)
{
    const double previous = platform::Device::scale();
    platform::Device::setScale(2);
    TextField field(QRectF(10, 10, 200, 30));
    field.setFont(Font::systemFontOfSize(15));
    field.layoutIfNeeded();
    const auto* edit = field.findChild<QLineEdit*>();
    EXPECT_EQ(edit->geometry(), QRect(0, 0, 400, 60));
    EXPECT_EQ(edit->font().pixelSize(), 30);
    platform::Device::setScale(previous);
}
