#pragma once

#include "MZRBaseTableViewCell.h"

class MZRStoreInfoView;

// One store row: the whole store detail view, edge to edge.
class MZRStoreInfoTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    explicit MZRStoreInfoTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = QString());

    MZRStoreInfoView* infoView() const { return m_infoView; }

    // A store becomes the view's store; anything else is ignored.
    void prepareWithObject(const QVariant& object) override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    MZRStoreInfoView* m_infoView = nullptr;
};
