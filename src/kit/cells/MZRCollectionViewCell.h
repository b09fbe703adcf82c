#pragma once

#include <QVariant>

// A collection cell that fills itself from one model object of its data source. A cell
// that can show its place in the list also implements MZRCollectionViewCellPosition.
class MZRCollectionViewCell {
public:
    virtual ~MZRCollectionViewCell() = default;

    virtual void prepareWithObject(const QVariant& object) = 0;
};
