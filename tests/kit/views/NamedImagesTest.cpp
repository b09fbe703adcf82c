#include "ui/Image.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using platform::ui::Image;

// A bundled picture with a double-density version comes in it on a screen of twice the
// density or more (the program runs again with QT_SCALE_FACTOR=2), at the same size in
// points; one without comes as it is.
TEST(NamedImages, APictureComesInTheScreensDensityAtTheSameSize)
{
    const double ratio = qGuiApp->devicePixelRatio();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    const Image logo = Image::imageNamed(QStringLiteral("logo_de"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.scale(), ratio >= 2 ? 2.0 : 1.0);
    const QImage single(QStringLiteral(":/images/logo_de.png"));
    ASSERT_FALSE(single.isNull());
    EXPECT_EQ(logo.size(), QSizeF(single.size()));

    const Image icon = Image::imageNamed(QStringLiteral("nb_listview"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.scale(), 1.0) << "no double-density version";
}

} // namespace
