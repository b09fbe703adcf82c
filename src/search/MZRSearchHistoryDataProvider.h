#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "foundation/Error.h"

class MZRNestedArrayTableViewDataSource;

// The last ten search terms, newest first, kept in "searchTermHistory.cache" in the
// cache directory (a property list of strings, readable by its owner only), and the
// table data of the history list: the barcode row, then the terms. One provider serves
// every search screen of the process, so terms added on one screen are never written
// over by another's older list.
class MZRSearchHistoryDataProvider {
public:
    MZRSearchHistoryDataProvider();
    // Keeps the list in `filePath` instead of the cache directory.
    explicit MZRSearchHistoryDataProvider(QString filePath);
    ~MZRSearchHistoryDataProvider();

    // The process's provider; a test installs its own (nullptr: a fresh one next time).
    static std::shared_ptr<MZRSearchHistoryDataProvider> sharedProvider();
    static void setSharedProvider(std::shared_ptr<MZRSearchHistoryDataProvider> provider);

    quint64 maxHistoryItemCount() const { return m_maxHistoryItemCount; }
    // Read from the file on first access; a missing or unreadable file gives none.
    const QStringList& searchTermStack();
    const QString& searchTermHistoryCacheFilePath();
    // Made and filled on first access.
    MZRNestedArrayTableViewDataSource& searchTermHistoryDataSource();

    // Puts the term on top (a stored term equal but for letter case moves up as stored),
    // drops the oldest beyond ten, writes the file and rebuilds the table data; characters
    // the file cannot hold are kept as U+FFFD (PropertyList::storableText). An empty
    // term changes nothing. The completion comes within the call, without an error.
    void addSearchTermToHistory(const QString& term, const std::function<void(const platform::Error&)>& completion = {});
    // The index of the first stored term equal to it ignoring case, or -1.
    qsizetype indexSearchTerm(const QString& term);

    void loadSearchTermHistoryFromFilesystem();
    bool writeSearchTermHistoryToFilesystem();
    void updateSearchTermHistoryDataSource();

private:
    quint64 m_maxHistoryItemCount = 10;
    bool m_loaded = false;
    QStringList m_searchTermStack;
    QString m_searchTermHistoryCacheFilePath;
    std::unique_ptr<MZRNestedArrayTableViewDataSource> m_searchTermHistoryDataSource;
};
