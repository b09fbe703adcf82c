#pragma once

#include "ui/Font.h"
#include "ui/View.h"

class QListWidget;

namespace platform::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView& pickerView, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView& /*pickerView*/, int /*row*/, int /*component*/) { return {}; }
    // The user chose the row; a selection made in code tells no one.
    virtual void didSelectRow(PickerView& /*pickerView*/, int /*row*/, int /*component*/) {}
};

// A picker of one component: its rows as a list that fills the bounds, one of them
// selected. More components are not offered; a data source that asks for them gets
// its first one.
class PickerView : public View {
    Q_OBJECT

public:
    explicit PickerView(const QRectF& frame = QRectF());

    // Not owned; clear them before they go.
    PickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate* delegate);

    void reloadAllComponents();
    int numberOfRowsInComponent(int component) const;
    // -1 when nothing is selected; a row out of range selects nothing.
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated = false);

    Font font() const { return m_font; }
    void setFont(const Font& font);

protected:
    void layoutSubviews() override;

private:
    void applyFont();

    QListWidget* m_list = nullptr;
    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    Font m_font;
};

} // namespace platform::ui
