#pragma once

#include <QObject>

#include <functional>

// Runs `done` on the main queue once no request of the app is on its way, looking again
// every tenth of a second; nothing runs once `context` has gone. The samples' pictures
// wait this way for answers that come on their own time. With `maxSeconds` above 0, `done`
// runs at the latest after that long, requests or not.
void mzr_whenRequestsHaveSettled(QObject* context, std::function<void()> done, double maxSeconds = 0);
