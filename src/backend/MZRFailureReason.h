#pragma once

#include "foundation/Error.h"

#include <QJsonValue>
#include <QString>

// Why a load failed, in a few words for its one log line: the HTTP status, the parse error,
// the shape of an answer that is JSON of the wrong kind ("wrong shape: a JSON array where
// an object belongs"), or the error's own description. The line goes through the logging
// helper, which masks any secret a server put into a description.
QString mzr_failureReason(const platform::Error& error, const QJsonValue& answer = QJsonValue(QJsonValue::Undefined));
