#pragma once

#include "MZRTableViewCell.h"

#include "ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui

// One top bookseller: rank, round portrait, name and city over each other.
class MZRTopBooksellerTableViewCell : public platform::ui::TableViewCell, public MZRTableViewCell {
    Q_OBJECT

public:
    static QString mzr_defaultReuseidentifier() { return QStringLiteral("MZRTopBooksellerTableViewCell"); }

    explicit MZRTopBooksellerTableViewCell(Style style = Style::Default,
                                           const QString& reuseIdentifier = mzr_defaultReuseidentifier());

    platform::ui::Label* rankLabel() const { return m_rankLabel; }
    platform::ui::Label* nameLabel() const { return m_nameLabel; }
    platform::ui::Label* cityLabel() const { return m_cityLabel; }
    platform::ui::ImageView* profileImageView() const { return m_profileImageView; }

    // Only a reviewer fills the row; anything else leaves it as it is.
    void prepareWithObject(const QVariant& object) override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_rankLabel = nullptr;
    platform::ui::Label* m_nameLabel = nullptr;
    platform::ui::Label* m_cityLabel = nullptr;
    platform::ui::ImageView* m_profileImageView = nullptr;
};
