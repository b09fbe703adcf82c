#pragma once

#include "MZRBaseTableViewCell.h"

#include "ui/Font.h"
#include "ui/Image.h"

#include <QPointer>

#include <memory>

class MZRMandant;

namespace platform::ui {
class TextField;
}

// A row of the account screens: a tenant, a centred text, or an input field in place of
// the label (cell types of MZRAccountSettingsTableViewCellType). Keyboard kind,
// autocorrection, capitalisation and the return key's name have no meaning on the
// desktop; the form that owns the fields decides what return does.
class MZRAccountSettingsTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    // The tags by which a form finds its user name and password fields.
    static constexpr int kUserNameTextFieldTag = 60000;
    static constexpr int kPasswordTextFieldTag = 60001;

    explicit MZRAccountSettingsTableViewCell(const QString& reuseIdentifier = QString());

    // A tenant (its text, logo and the arrow), a cell type, or a text shown centred;
    // anything else changes nothing.
    void prepareWithObject(const QVariant& object) override;

    quint64 cellType() const { return m_cellType; }
    // Configures the field for the type; the same type again does nothing.
    void setCellType(quint64 type);
    // Made on first use, in the cell font.
    platform::ui::TextField* textField();
    // Whether a field is in the cell now.
    bool hasTextField() const { return !m_textField.isNull(); }

    static platform::ui::Font defaultCellFont();
    // The tenant's logo as the account rows show it; null without one.
    static platform::ui::Image mandantImage(const std::shared_ptr<MZRMandant>& mandant);

    // Back to type 0; the next layout drops the field.
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    quint64 m_cellType = 0;
    QPointer<platform::ui::TextField> m_textField;
};
