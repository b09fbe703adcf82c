#pragma once

#include "ui/View.h"

class MZRAttributedTextLabel;

// The bookseller menu's first section header: the greeting in two fonts, over as many
// lines as the header's height gives it.
class MZRBooksellerMenuGreetingHeaderView : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRBooksellerMenuGreetingHeaderView(const QRectF& frame = QRectF());

    MZRAttributedTextLabel* textLabel() const { return m_textLabel; }

protected:
    void layoutSubviews() override;

private:
    MZRAttributedTextLabel* m_textLabel = nullptr;
};
