#pragma once

#include "MZRBaseTableViewCell.h"

// A row for a tenant (its text and logo, leading on) or for a centred text. No screen
// makes it yet: it serves a data source that names it.
class MZRMandantTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    explicit MZRMandantTableViewCell(const QString& reuseIdentifier = QString());

    // A tenant or a text; anything else changes nothing.
    void prepareWithObject(const QVariant& object) override;
    // Back to a plain left-aligned row without image or accessory.
    void prepareForReuse() override;
};
