#pragma once

#include <QVariant>

// A table cell that fills itself from one model object of its data source.
class MZRTableViewCell {
public:
    virtual ~MZRTableViewCell() = default;

    virtual void prepareWithObject(const QVariant& object) = 0;
};
