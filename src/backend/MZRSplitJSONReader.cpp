#include "MZRSplitJSONReader.h"

#include "MZRJSONReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Far below the parser's own nesting limit, so a text too deep for it is never split.
constexpr int kDepthLimit = 512;
// Parts below this size cost more to hand over than they save.
constexpr qsizetype kSmallestPart = 16 * 1024;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks JSON text far enough to find the array to split; gives up (nullopt) on anything
// it does not expect, which the parser then judges.
class Scan {
public:
    explicit Scan(const QByteArray& text) : m_begin(text.constData()), m_at(m_begin), m_end(m_begin + text.size()) {}

    struct Member {
        QByteArray rawName;
        qsizetype valueBegin = 0;
        qsizetype valueEnd = 0;
        bool isArray = false;
    };

    // The members of the top-level object.
    std::optional<std::vector<Member>> topLevelMembers()
    {
        if (m_end - m_at >= 3 && QByteArrayView(m_at, 3) == "\xEF\xBB\xBF")
            m_at += 3;
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        std::vector<Member> members;
        skipSpace();
        if (take('}'))
            return finished(std::move(members));
        while (true) {
            skipSpace();
            const char* nameBegin = m_at;
            if (!skipString())
                return std::nullopt;
            Member member;
            member.rawName = QByteArray(nameBegin + 1, m_at - nameBegin - 2);
            skipSpace();
            if (!take(':'))
                return std::nullopt;
            skipSpace();
            member.valueBegin = m_at - m_begin;
            member.isArray = m_at < m_end && *m_at == '[';
            if (!skipValue(0))
                return std::nullopt;
            member.valueEnd = m_at - m_begin;
            members.push_back(std::move(member));
            skipSpace();
            if (take(','))
                continue;
            if (take('}'))
                return finished(std::move(members));
            return std::nullopt;
        }
    }

    // Offsets of the commas between the elements of the array in [begin, end).
    std::optional<std::vector<qsizetype>> elementSeparators(qsizetype begin, qsizetype end)
    {
        m_at = m_begin + begin + 1;
        const char* const arrayEnd = m_begin + end - 1; // its ']'
        std::vector<qsizetype> separators;
        skipSpace();
        if (m_at >= arrayEnd)
            return separators;
        while (true) {
            // Every element holds something, so every run of them does: a run of blanks
            // would read as an empty array where the whole text has a stray comma.
            skipSpace();
            const char* element = m_at;
            if (m_at >= arrayEnd || !skipValue(1) || m_at == element || m_at > arrayEnd)
                return std::nullopt;
            skipSpace();
            if (m_at == arrayEnd)
                return separators;
            if (!take(','))
                return std::nullopt;
            separators.push_back(m_at - 1 - m_begin);
        }
    }

private:
    std::optional<std::vector<Member>> finished(std::vector<Member> members)
    {
        skipSpace();
        if (m_at != m_end)
            return std::nullopt;
        return members;
    }

    void skipSpace()
    {
        while (m_at < m_end && isSpace(*m_at))
            ++m_at;
    }

    bool take(char c)
    {
        if (m_at >= m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    bool skipString()
    {
        if (!take('"'))
            return false;
        while (m_at < m_end) {
            const char c = *m_at++;
            if (c == '"')
                return true;
            if (c == '\\') {
                if (m_at >= m_end)
                    return false;
                ++m_at;
            }
        }
        return false;
    }

    bool skipValue(int depth)
    {
        if (m_at >= m_end)
            return false;
        const char c = *m_at;
        if (c == '"')
            return skipString();
        if (c != '{' && c != '[') {
            while (m_at < m_end && *m_at != ',' && *m_at != '}' && *m_at != ']' && !isSpace(*m_at))
                ++m_at;
            return true;
        }
        if (depth >= kDepthLimit)
            return false;
        const char close = c == '{' ? '}' : ']';
        ++m_at;
        while (true) {
            skipSpace();
            if (m_at >= m_end)
                return false;
            if (*m_at == close) {
                ++m_at;
                return true;
            }
            // Members and elements alike: values, names, colons and commas in between.
            if (*m_at == ',' || *m_at == ':') {
                ++m_at;
                continue;
            }
            if (*m_at == '}' || *m_at == ']')
                return false;
            if (!skipValue(depth + 1))
                return false;
        }
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
};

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
    Scan scan(data);
    const auto members = scan.topLevelMembers();
    if (!members)
        return std::nullopt;
    const Scan::Member* largest = nullptr;
    for (const Scan::Member& member : *members) {
        if (member.rawName.contains('\\'))
            return std::nullopt; // names written with escapes could repeat the one split
        if (member.isArray && (!largest || member.valueEnd - member.valueBegin > largest->valueEnd - largest->valueBegin))
            largest = &member;
    }
    if (!largest || largest->valueEnd - largest->valueBegin < 2 * kSmallestPart)
        return std::nullopt;
    const auto sameName = [largest](const Scan::Member& member) { return member.rawName == largest->rawName; };
    if (std::count_if(members->begin(), members->end(), sameName) != 1)
        return std::nullopt;
    const auto separators = scan.elementSeparators(largest->valueBegin, largest->valueEnd);
    if (!separators || separators->empty())
        return std::nullopt;

    // Runs of elements of about equal size, cut at separators; the rest of the document
    // with the array empty is one part more.
    const qsizetype size = largest->valueEnd - largest->valueBegin;
    const qsizetype wanted = std::max<qsizetype>(kSmallestPart, size / std::max(partCount, 1));
    std::vector<Part> parts;
    QByteArray rest = data.left(largest->valueBegin) + "[]" + data.mid(largest->valueEnd);
    parts.push_back({std::move(rest), {}, {}});
    qsizetype runBegin = largest->valueBegin + 1;
    for (const qsizetype separator : *separators) {
        if (separator - runBegin < wanted)
            continue;
        parts.push_back({'[' + data.mid(runBegin, separator - runBegin) + ']', {}, {}});
        runBegin = separator + 1;
    }
    parts.push_back({'[' + data.mid(runBegin, largest->valueEnd - 1 - runBegin) + ']', {}, {}});
    if (parts.size() < 3)
        return std::nullopt;

    readParts(parts);
    for (const Part& part : parts)
        if (part.error.error != QJsonParseError::NoError)
            return std::nullopt;
    if (!parts.front().document.isObject() || std::any_of(parts.begin() + 1, parts.end(), [](const Part& part) { return !part.document.isArray(); }))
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
