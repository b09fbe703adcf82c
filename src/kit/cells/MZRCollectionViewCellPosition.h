#pragma once

#include <QtGlobal>

// Optional for collection cells: the 1-based position of the cell's object, set by the
// data source when it shows positions.
class MZRCollectionViewCellPosition {
public:
    virtual ~MZRCollectionViewCellPosition() = default;

    virtual quint64 collectionViewPosition() const = 0;
    virtual void setCollectionViewPosition(quint64 position) = 0;
};
