#pragma once

#include "MZRNavigationTableViewCell.h"

#include "ui/TextField.h"

// Input rows (types 1 text, 2 e-mail, 3 password): the title, then a field that writes
// every keystroke into the item's `text`. Selecting the row starts editing its field.
class MZRTextFieldNavigationTableViewCell : public MZRNavigationTableViewCell,
                                            public platform::ui::TextFieldDelegate {
    Q_OBJECT

public:
    explicit MZRTextFieldNavigationTableViewCell(const QString& reuseIdentifier = QString());
    ~MZRTextFieldNavigationTableViewCell() override;

    // A new cell with this class's name and the type's digits as reuse identifier.
    static MZRTextFieldNavigationTableViewCell* navigationTableViewCellWithType(quint64 type);

    // The platform cell's own text label, placed as this row's title.
    platform::ui::Label* titleLabel() const { return textLabel(); }
    platform::ui::TextField* textInputLabel() const { return m_textInputLabel; }

    bool secureTextField() const { return m_secureTextField; }
    void setSecureTextField(bool secure);

    void prepareCellWithNavigationTableItem(const Item& item) override;
    void setSelected(bool selected) override;

    // Return ends editing.
    bool textFieldShouldReturn(platform::ui::TextField* field) override;

protected:
    void layoutSubviews() override;

private:
    void textDidChange();

    platform::ui::TextField* m_textInputLabel = nullptr;
    bool m_secureTextField = false;
};
