#pragma once

#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

#include <utility>
#include <vector>

// The root view of the developer screens: a scroll view fills it, and rows stack down
// its content at their heights (0: as high as the row needs for the width).
class MZRDeveloperFormView : public platform::ui::View {
public:
    static constexpr double kMargin = 16;
    static constexpr double kSpacing = 8;

    explicit MZRDeveloperFormView(const QRectF& frame);

    platform::ui::ScrollView* scrollView() const { return m_scrollView; }
    void addRow(platform::ui::View* row, double height);

protected:
    void layoutSubviews() override;

private:
    platform::ui::ScrollView* m_scrollView = nullptr;
    std::vector<std::pair<platform::ui::View*, double>> m_rows;
};

// A title on the left and a control at its own size on the right.
class MZRDeveloperFormRowView : public platform::ui::View {
public:
    MZRDeveloperFormRowView(const QString& title, platform::ui::View* control);

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_label = nullptr;
    platform::ui::View* m_control = nullptr;
};
