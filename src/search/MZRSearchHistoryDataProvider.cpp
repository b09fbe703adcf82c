/*
 * Keeps the recent search terms as one list in memory and copies it to a property list on disk and
 * to the rows of a table. The first look at the terms loads the file; later looks use the memory.
 * Adding a term changes the list first, then the file, then the rows, so both copies follow from
 * it.
 */
#include "MZRSearchHistoryDataProvider.h"

#include "MZRNestedArrayTableViewDataSource.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kFileName = QStringLiteral("searchTermHistory.cache");

std::shared_ptr<MZRSearchHistoryDataProvider>& shared()
{
    static std::shared_ptr<MZRSearchHistoryDataProvider> provider;
    return provider;
}

} // namespace

MZRSearchHistoryDataProvider::MZRSearchHistoryDataProvider() = default;

MZRSearchHistoryDataProvider::MZRSearchHistoryDataProvider(QString filePath)
    : m_searchTermHistoryCacheFilePath(std::move(filePath))
{
}

MZRSearchHistoryDataProvider::~MZRSearchHistoryDataProvider() = default;

std::shared_ptr<MZRSearchHistoryDataProvider> MZRSearchHistoryDataProvider::sharedProvider()
{
    if (!shared())
        shared() = std::make_shared<MZRSearchHistoryDataProvider>();
    return shared();
}

void MZRSearchHistoryDataProvider::setSharedProvider(std::shared_ptr<MZRSearchHistoryDataProvider> provider)
{
    shared() = std::move(provider);
}

const QString& MZRSearchHistoryDataProvider::searchTermHistoryCacheFilePath()
{
    // Worked out at first use because Qt builds the cache location from the application's name,
    // which must be set by then.
    if (m_searchTermHistoryCacheFilePath.isEmpty())
        m_searchTermHistoryCacheFilePath =
            QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(kFileName);
    return m_searchTermHistoryCacheFilePath;
}

const QStringList& MZRSearchHistoryDataProvider::searchTermStack()
{
    if (!m_loaded)
        loadSearchTermHistoryFromFilesystem();
    return m_searchTermStack;
}

void MZRSearchHistoryDataProvider::loadSearchTermHistoryFromFilesystem()
{
    // Set before reading, so a missing or damaged file is tried once and not again at each access.
    m_loaded = true;
    m_searchTermStack.clear();
    const QString& path = searchTermHistoryCacheFilePath();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QString error;
    const QVariant read = platform::PropertyList::read(file.readAll(), &error);
    file.close();
    if (read.typeId() != QMetaType::QVariantList && read.typeId() != QMetaType::QStringList) {
        // Kept for inspection; the next term starts a new file.
        const QString aside = path + QStringLiteral(".damaged");
        // QFile::rename does not replace an existing file, so a copy set aside earlier has to go
        // first.
        QFile::remove(aside);
        QFile::rename(path, aside);
        MZR_LOG_ERROR(QStringLiteral("Search history %1 is damaged (%2), moved to %3")
                          .arg(path, error.isEmpty() ? QStringLiteral("no list") : error, aside));
        return;
    }
    // Newest terms come first, so a file of 12 strings gives its first ten and loses the two
    // oldest. Entries that are not strings are skipped.
    for (const QVariant& term : read.toList())
        if (term.typeId() == QMetaType::QString && quint64(m_searchTermStack.size()) < m_maxHistoryItemCount)
            m_searchTermStack.append(term.toString());
}

// Writes the list as it stands, without loading it: called before the first load, it would put an
// empty list over the stored terms.
bool MZRSearchHistoryDataProvider::writeSearchTermHistoryToFilesystem()
{
    const QString& path = searchTermHistoryCacheFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVariantList terms;
    for (const QString& term : m_searchTermStack)
        terms.append(term);
    // The terms say what the user looked for: nobody else reads them, not even the first
    // write's file for a moment.
    return platform::PropertyList::writeFile(path, terms, QFile::ReadOwner | QFile::WriteOwner);
}

MZRNestedArrayTableViewDataSource& MZRSearchHistoryDataProvider::searchTermHistoryDataSource()
{
    if (!m_searchTermHistoryDataSource) {
        // The pointer must be set before the rows are filled: the update asks this method for the
        // data source again and would otherwise recurse without end.
        m_searchTermHistoryDataSource = std::make_unique<MZRNestedArrayTableViewDataSource>();
        updateSearchTermHistoryDataSource();
    }
    return *m_searchTermHistoryDataSource;
}

void MZRSearchHistoryDataProvider::updateSearchTermHistoryDataSource()
{
    QVariantList terms;
    for (const QString& term : searchTermStack())
        terms.append(term);
    // Section 0 is the barcode row, section 1 the terms. The history table's cells, heights and
    // selection rely on this order.
    searchTermHistoryDataSource().setDisplayData(
        {QVariant(QVariantList{platform::localizedString(QStringLiteral("search_codescanner_button_title"))}),
         QVariant(terms)});
}

qsizetype MZRSearchHistoryDataProvider::indexSearchTerm(const QString& term)
{
    const QStringList& terms = searchTermStack();
    for (qsizetype i = 0; i < terms.size(); ++i)
        if (terms[i].compare(term, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MZRSearchHistoryDataProvider::addSearchTermToHistory(const QString& term,
                                                          const std::function<void(const platform::Error&)>& completion)
{
    if (!term.isEmpty()) {
        // Kept as the file keeps it, so the next start shows the same list.
        QString stored = platform::PropertyList::storableText(term);
        // The lookup also loads the list, which the lines below change directly. With "Boots",
        // "Shoes" stored, adding "shoes" finds index 1, takes "Shoes" out and puts it first, so
        // the length stays 2. Only a new term can push the list past its limit.
        const qsizetype index = indexSearchTerm(stored);
        if (index >= 0)
            stored = m_searchTermStack.takeAt(index);
        m_searchTermStack.prepend(stored);
        while (quint64(m_searchTermStack.size()) > m_maxHistoryItemCount)
            m_searchTermStack.removeLast();
        writeSearchTermHistoryToFilesystem();
        updateSearchTermHistoryDataSource();
    }
    if (completion)
        completion(platform::Error());
}
