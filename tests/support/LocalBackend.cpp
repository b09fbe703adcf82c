/*
 * Starts the sample backend on port 0 and forms request URLs by appending a path to its base URL.
 */
#include "LocalBackend.h"

#include <gtest/gtest.h>

namespace testsupport {

LocalBackend::LocalBackend()
{
    const bool started = start(0);
    EXPECT_TRUE(started) << "the local backend did not start";
}

QUrl LocalBackend::url(const QString& path) const
{
    return QUrl(QString::fromStdString(baseURL()) + path);
}

} // namespace testsupport
