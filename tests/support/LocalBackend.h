#pragma once

#include "SampleBackend.h"

#include <QString>
#include <QUrl>

namespace testsupport {

// The local backend, started in this process on a free port for one test.
class LocalBackend : public samplebackend::SampleBackend {
public:
    LocalBackend();
    QUrl url(const QString& path) const;
};

} // namespace testsupport
