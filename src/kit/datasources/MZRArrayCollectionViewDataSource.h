/*
 * Keeps the list and the display settings that the collection methods read whenever a cell or a
 * count is asked for. An item's place in the list is its item number in section 0. The setters
 * only store their value and tell no view, so whoever changes the list must also have the
 * collection view reload.
 */
#pragma once

#include "MZRCollectionViewDataSource.h"

#include <QVariantList>

// One array shown in one section; each cell fills itself from its item's object and,
// when positions are shown and the cell can show one, gets its 1-based position.
class MZRArrayCollectionViewDataSource : public MZRCollectionViewDataSource {
public:
    // A reference to the member itself: later changes to the list show through it, so copy it to
    // keep a snapshot.
    const QVariantList& displayData() const { return m_displayData; }
    void setDisplayData(const QVariantList& data) { m_displayData = data; }
    // Existing items keep their index paths, as new ones go after them.
    void addDataToDisplayData(const QVariantList& data) { m_displayData.append(data); }

    QString cellReuseIdentifier() const override { return m_cellReuseIdentifier; }
    void setCellReuseIdentifier(const QString& identifier) override { m_cellReuseIdentifier = identifier; }
    bool showsArticlePosition() const override { return m_showsArticlePosition; }
    void setShowsArticlePosition(bool shows) override { m_showsArticlePosition = shows; }
    bool showsArticleMetaData() const override { return m_showsArticleMetaData; }
    void setShowsArticleMetaData(bool shows) override { m_showsArticleMetaData = shows; }

    QVariant objectForIndexPath(const platform::ui::IndexPath& indexPath) const override;
    std::optional<platform::ui::IndexPath> indexPathForObject(const QVariant& object) const override;

    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;

    QString debugDescription() const;

private:
    QVariantList m_displayData;
    QString m_cellReuseIdentifier;
    bool m_showsArticlePosition = false;
    bool m_showsArticleMetaData = false;
};
