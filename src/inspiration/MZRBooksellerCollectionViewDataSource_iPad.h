#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

#include "ui/View.h"

#include <QPointer>

// The tablet page's one list: the bookseller's reading copies (0), reviewed books (1) or
// books to review later (2), whole in one answer. Its first section's header hosts the
// bookseller menu's table.
class MZRBooksellerCollectionViewDataSource_iPad : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    // The reuse identifier of the header that hosts the menu's table.
    static inline const QString kFirstSectionReuseIdentifier = QStringLiteral("firstSection");

    quint64 loadingSource() const { return m_loadingSource; }
    void setLoadingSource(quint64 source) { m_loadingSource = source; }
    // Not owned: the view stays its controller's.
    platform::ui::View* firstSectionHeader() const { return m_firstSectionHeader; }
    void setFirstSectionHeader(platform::ui::View* view) { m_firstSectionHeader = view; }

    bool isMoreDataAvailable() const override { return false; }

    // The first section's header carries the menu's table, moved into whichever view the
    // collection uses for it now; other kinds and sections as the base gives them.
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& collectionView, const QString& kind,
        const platform::ui::IndexPath& indexPath) override;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override {}

private:
    quint64 m_loadingSource = 0;
    QPointer<platform::ui::View> m_firstSectionHeader;
};
