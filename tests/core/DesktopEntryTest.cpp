#include "MZRUtils.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

// The desktop entry is made at build time from the same information table the app
// reads, so the desktop hands the app exactly the URLs it declares as its own.
TEST(DesktopEntry, HandlesTheAppsOwnURLSchemeAndPassesTheURLOn)
{
    QFile file(QStringLiteral(MZR_DESKTOP_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << MZR_DESKTOP_FILE;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    ASSERT_FALSE(MZRUtils::appURLScheme().isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=x-scheme-handler/%1;").arg(MZRUtils::appURLScheme())));
    const auto exec = std::find_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith("Exec="); });
    ASSERT_NE(exec, lines.end());
    EXPECT_TRUE(exec->endsWith(QStringLiteral("/mzr-shop %u"))) << exec->toStdString();
    EXPECT_FALSE(exec->contains(QLatin1Char('@'))) << "every placeholder is filled in";
}
