#pragma once

#include <QByteArray>
#include <QJsonParseError>
#include <QJsonValue>

// Reads a large JSON answer on several threads at once: an object whose bulk is one array
// (the category tree's "subElemente") is read as that array's runs of elements side by
// side, and the whole put together again. The value and any parse error are exactly those
// of reading the text as one (MZRJSONReader::valueWithData): a text this reader cannot
// split so, or whose parts do not all read, is read as one. Runs on any thread, blocking
// it until every part is read; the parts go to the global thread pool, and the calling
// thread reads those no worker took up, so it never waits for a part that has not started.
class MZRSplitJSONReader {
public:
    MZRSplitJSONReader() = delete;

    // `parts`: how many runs of elements at most (0: by the machine's cores); `partsRead`:
    // how many parts the text was read in, 1 when whole.
    static QJsonValue valueWithData(const QByteArray& data, QJsonParseError* error = nullptr, int parts = 0,
                                    int* partsRead = nullptr);

    // From this size on a text is worth splitting.
    static constexpr qsizetype kSplitFrom = 64 * 1024;
};
