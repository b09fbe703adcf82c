#include "MZRSplitJSONReader.h"

#include "MZRJSONReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Far below the parser's own nesting limit, so a text too deep for it is never split.
constexpr int kDepthLimit = 512;
// Parts below this size cost more to hand over than they save.
constexpr qsizetype kSmallestPart = 16 * 1024;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The arrays that are members of the top-level object, found in one pass over the text
// that follows only strings and brackets. It need not judge the text: the parser reads
// every part, and a rest that reads well places the array where a member's value is.
struct TopLevelArray {
    QByteArray rawName;
    qsizetype begin = 0; // its '['
    qsizetype end = 0;   // after its ']'
    std::vector<qsizetype> separators; // the commas between its elements
};

struct TopLevel {
    std::vector<QByteArray> rawNames;
    std::vector<TopLevelArray> arrays;
};

std::optional<TopLevel> scanTopLevel(const QByteArray& text)
{
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    const char* at = begin;
    if (text.startsWith("\xEF\xBB\xBF"))
        at += 3;
    while (at < end && isSpace(*at))
        ++at;
    if (at == end || *at != '{')
        return std::nullopt;
    TopLevel found;
    int depth = 0;
    const char* lastString = nullptr; // where the last string at depth 1 began
    const char* lastStringEnd = nullptr;
    QByteArray pendingName;
    // Bytes that matter outside strings; the rest (numbers, literals, blanks) are passed over.
    static constexpr auto structural = [] {
        std::array<bool, 256> table{};
        for (const unsigned char c : {'"', ':', '[', ']', '{', '}', ','})
            table[c] = true;
        return table;
    }();
    for (; at < end; ++at) {
        while (at < end && !structural[static_cast<unsigned char>(*at)])
            ++at;
        if (at == end)
            break;
        const char c = *at;
        if (c == '"') {
            const char* const stringBegin = at;
            // Most strings hold no escape: their end is the next quote.
            const auto* quote = static_cast<const char*>(std::memchr(at + 1, '"', end - at - 1));
            if (quote && !std::memchr(at + 1, '\\', quote - at - 1)) {
                at = quote;
            } else {
                for (++at; at < end && *at != '"'; ++at)
                    if (*at == '\\')
                        ++at;
            }
            if (at >= end)
                return std::nullopt;
            if (depth == 1) {
                lastString = stringBegin + 1;
                lastStringEnd = at;
            }
            continue;
        }
        switch (c) {
        case ':':
            if (depth == 1) {
                if (!lastString)
                    return std::nullopt;
                pendingName = QByteArray(lastString, lastStringEnd - lastString);
                found.rawNames.push_back(pendingName);
                lastString = nullptr;
            }
            break;
        case '[':
            if (depth == 1)
                found.arrays.push_back({pendingName, at - begin, 0, {}});
            [[fallthrough]];
        case '{':
            if (++depth > kDepthLimit)
                return std::nullopt;
            break;
        case ']':
            if (depth == 2 && !found.arrays.empty() && found.arrays.back().end == 0)
                found.arrays.back().end = at + 1 - begin;
            [[fallthrough]];
        case '}':
            if (--depth < 0)
                return std::nullopt;
            break;
        case ',':
            if (depth == 2 && !found.arrays.empty() && found.arrays.back().end == 0)
                found.arrays.back().separators.push_back(at - begin);
            break;
        default:
            break;
        }
    }
    if (depth != 0)
        return std::nullopt;
    return found;
}

bool isBlank(const char* begin, const char* end)
{
    return std::all_of(begin, end, isSpace);
}

struct Part {
    QByteArray text;
    QJsonDocument document;
    QJsonParseError error{};
};

// Reads every part, on the pool's threads and on this one.
void readParts(std::vector<Part>& parts)
{
    struct Shared {
        std::vector<Part>* parts;
        std::size_t count = 0;
        std::atomic<std::size_t> next{0};
        std::size_t done = 0;
        std::mutex mutex;
        std::condition_variable allDone;
    };
    auto shared = std::make_shared<Shared>();
    shared->parts = &parts;
    shared->count = parts.size();
    const auto work = [shared] {
        // A worker that starts late takes no part and never touches the parts, which may
        // be gone by then.
        const std::size_t count = shared->count;
        for (std::size_t i; (i = shared->next.fetch_add(1)) < count;) {
            Part& part = (*shared->parts)[i];
            part.document = QJsonDocument::fromJson(part.text, &part.error);
            const std::lock_guard lock(shared->mutex);
            if (++shared->done == count)
                shared->allDone.notify_all();
        }
    };
    for (std::size_t i = 1; i < parts.size(); ++i)
        QThreadPool::globalInstance()->start(work);
    work();
    std::unique_lock lock(shared->mutex);
    shared->allDone.wait(lock, [&] { return shared->done == parts.size(); });
}

std::optional<QJsonValue> readSplit(const QByteArray& data, int partCount, QJsonParseError* error, int* partsRead)
{
    for (const QString& name : MZRJSONReader::orderedMemberNames())
        if (data.contains('"' + name.toUtf8() + '"'))
            return std::nullopt; // the reader keeps their order, which is read from the whole text
    const auto topLevel = scanTopLevel(data);
    if (!topLevel)
        return std::nullopt;
    const TopLevelArray* largest = nullptr;
    for (const TopLevelArray& array : topLevel->arrays)
        if (array.end > 0 && (!largest || array.end - array.begin > largest->end - largest->begin))
            largest = &array;
    if (!largest || largest->end - largest->begin < 2 * kSmallestPart || largest->separators.empty())
        return std::nullopt;
    for (const QByteArray& name : topLevel->rawNames)
        if (name.contains('\\'))
            return std::nullopt; // names written with escapes could repeat the one split
    if (std::count(topLevel->rawNames.begin(), topLevel->rawNames.end(), largest->rawName) != 1)
        return std::nullopt;

    // Runs of elements of about equal size, cut at separators; the rest of the document
    // with the array empty is one part more. A run of blanks would read as an empty array
    // where the whole text has a stray comma.
    const qsizetype size = largest->end - largest->begin;
    const qsizetype wanted = std::max<qsizetype>(kSmallestPart, size / std::max(partCount, 1));
    std::vector<Part> parts;
    const auto addRun = [&](qsizetype from, qsizetype to) {
        if (isBlank(data.constData() + from, data.constData() + to))
            return false;
        QByteArray text;
        text.reserve(to - from + 2);
        text.append('[').append(data.constData() + from, to - from).append(']');
        parts.push_back({std::move(text), {}, {}});
        return true;
    };
    QByteArray rest;
    rest.reserve(data.size() - size + 2);
    rest.append(data.constData(), largest->begin)
        .append("[]")
        .append(data.constData() + largest->end, data.size() - largest->end);
    parts.push_back({std::move(rest), {}, {}});
    qsizetype runBegin = largest->begin + 1;
    for (const qsizetype separator : largest->separators) {
        if (separator - runBegin < wanted)
            continue;
        if (!addRun(runBegin, separator))
            return std::nullopt;
        runBegin = separator + 1;
    }
    if (!addRun(runBegin, largest->end - 1) || parts.size() < 3)
        return std::nullopt;

    readParts(parts);
    for (const Part& part : parts)
        if (part.error.error != QJsonParseError::NoError)
            return std::nullopt;
    const auto isNoArray = [](const Part& part) { return !part.document.isArray(); };
    if (!parts.front().document.isObject() || std::any_of(parts.begin() + 1, parts.end(), isNoArray))
        return std::nullopt;
    QJsonArray joined;
    for (auto part = parts.begin() + 1; part != parts.end(); ++part)
        for (const QJsonValue& element : part->document.array())
            joined.append(element);
    QJsonObject object = parts.front().document.object();
    object.insert(QString::fromUtf8(largest->rawName), joined);
    *error = parts.front().error;
    if (partsRead)
        *partsRead = int(parts.size());
    return object;
}

} // namespace

QJsonValue MZRSplitJSONReader::valueWithData(const QByteArray& data, QJsonParseError* error, int parts, int* partsRead)
{
    if (partsRead)
        *partsRead = 1;
    if (parts <= 0)
        parts = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    if (data.size() >= kSplitFrom && parts > 1) {
        QJsonParseError splitError;
        if (std::optional<QJsonValue> value = readSplit(data, parts, &splitError, partsRead)) {
            if (error)
                *error = splitError;
            return *value;
        }
    }
    return MZRJSONReader::valueWithData(data, error);
}
