#pragma once

#include "ui/CollectionViewLayout.h"

#include <QMarginsF>
#include <QSizeF>

#include <vector>

namespace platform::ui {

// Items in rows from left to right, rows from top to bottom, section after section,
// each section between its header and its footer (full width, their reference
// heights). Items of a row line up at its top; a row is as high as its highest item.
// Sizes and insets come from the layout or, per item and section, from a
// collection view delegate that is a CollectionViewDelegateFlowLayout.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size) { m_itemSize = size; }
    virtual double minimumLineSpacing() const { return m_minimumLineSpacing; }
    void setMinimumLineSpacing(double spacing) { m_minimumLineSpacing = spacing; }
    virtual double minimumInteritemSpacing() const { return m_minimumInteritemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { m_minimumInteritemSpacing = spacing; }
    QMarginsF sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMarginsF& inset) { m_sectionInset = inset; }
    QSizeF headerReferenceSize() const { return m_headerReferenceSize; }
    void setHeaderReferenceSize(const QSizeF& size) { m_headerReferenceSize = size; }
    QSizeF footerReferenceSize() const { return m_footerReferenceSize; }
    void setFooterReferenceSize(const QSizeF& size) { m_footerReferenceSize = size; }

    // Subclasses that size items here call the base last.
    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override { return m_contentSize; }
    // Copies of the prepared attributes, which subclasses may change.
    QList<LayoutAttributesPtr> layoutAttributesForElementsInRect(const QRectF& rect) const override;
    LayoutAttributesPtr layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override;
    LayoutAttributesPtr layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                   const IndexPath& indexPath) const override;
    // A new width changes the rows.
    bool shouldInvalidateLayoutForBoundsSize(const QSizeF& newSize) const override;

private:
    QSizeF m_itemSize = QSizeF(50, 50);
    double m_minimumLineSpacing = 10;
    double m_minimumInteritemSpacing = 10;
    QMarginsF m_sectionInset;
    QSizeF m_headerReferenceSize;
    QSizeF m_footerReferenceSize;

    // Where each element goes, in layout order. A long list has thousands of them, so each
    // keeps only its frame and its path; attributes are made when they are asked for.
    enum class Kind : quint8 { Cell, Header, Footer };
    struct Place {
        QRectF frame;
        qint32 section = 0;
        qint32 item = 0;
        Kind kind = Kind::Cell;
    };
    struct SectionPlaces {
        qsizetype header = -1;
        qsizetype firstCell = 0;
        qsizetype cells = 0;
        qsizetype footer = -1;
    };
    LayoutAttributesPtr attributesAt(qsizetype index) const;

    std::vector<Place> m_places;
    std::vector<SectionPlaces> m_sections;
    QSizeF m_contentSize;
    double m_preparedWidth = -1;
    double m_tallestElement = 0;
};

} // namespace platform::ui
