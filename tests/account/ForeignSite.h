#pragma once

// A site elsewhere for the web pages' tests. The browser engine sends every request for
// a host that is not this machine through a proxy of the test program, which hands it to
// this machine at the port its address names: "http://foreign.example:<port>/..." reaches
// the local backend under a name that no build trusts. The engine reads the proxy once,
// when it starts, so the proxy is in place before the first test.

#include "LocalBackend.h"

#include <QString>
#include <QUrl>

namespace accounttest {

// The local backend's `path` under the foreign name.
QUrl foreignSiteURL(const testsupport::LocalBackend& backend, const QString& path);

} // namespace accounttest
