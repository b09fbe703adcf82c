// The search history's file as a start finds it, and a term then searched for. The first
// line of the input is the term, the rest the file. A file that is no list of terms is set
// aside unchanged; the history holds at most ten terms, the new one on top (with what XML
// cannot carry as U+FFFD), and what it writes, the next start reads back the same.
#include "FuzzSupport.h"

#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRSearchHistoryDataProvider.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir* directory = nullptr;

QString filePath() { return directory->filePath(QStringLiteral("searchTermHistory.cache")); }

// The term as the file can keep it: XML 1.0 has no control characters but tab, line feed
// and carriage return, and no U+FFFE or U+FFFF (the term is read as UTF-8, so it has no
// unpaired surrogate).
QString storable(QString term)
{
    for (QChar& c : term)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            c = QChar::ReplacementCharacter;
    return term;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    directory = new QTemporaryDir();
    if (!directory->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const QString term = QString::fromUtf8(input.left(lineEnd < 0 ? input.size() : lineEnd));
    const QByteArray file = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    const QString aside = filePath() + QStringLiteral(".damaged");
    QFile::remove(aside);
    {
        QFile written(filePath());
        if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate) || written.write(file) != file.size())
            std::abort();
    }

    MZRSearchHistoryDataProvider history(filePath());
    const QStringList read = history.searchTermStack();
    fuzz::check(quint64(read.size()) <= history.maxHistoryItemCount(), "at most ten terms are read");
    if (QFile::exists(aside))
        fuzz::check(read.isEmpty() && contentOf(aside) == file, "a damaged file is set aside unchanged, its terms gone");
    fuzz::check(history.searchTermHistoryDataSource().displayData().size() == 2, "the list has the barcode row and the terms");

    history.addSearchTermToHistory(term);
    const QStringList after = history.searchTermStack();
    fuzz::check(quint64(after.size()) <= history.maxHistoryItemCount(), "at most ten terms are kept");
    if (!term.isEmpty())
        fuzz::check(!after.isEmpty() && after.first().compare(storable(term), Qt::CaseInsensitive) == 0,
                    "the term searched for is on top");
    if (!term.isEmpty())
        fuzz::check(MZRSearchHistoryDataProvider(filePath()).searchTermStack() == after, "the next start reads the terms written",
                    after.join(QStringLiteral(" | ")));
    return 0;
}
