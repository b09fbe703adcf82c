#pragma once

#include "ui/Button.h"
#include "ui/CollectionReusableView.h"
#include "ui/Label.h"

#include <QPointer>

// Below the results: a text on the count of hits and a button that hands the term to
// the shop's article search.
class MZRMorvinNextSearchFooterView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    explicit MZRMorvinNextSearchFooterView(const QRectF& frame = QRectF());

    static QString defaultReuseIdentifier() { return QStringLiteral("MZRMorvinNextSearchFooterView"); }

    platform::ui::Label* textLabel() const { return m_textLabel; }
    platform::ui::Button* actionButton() const { return m_actionButton; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::ui::Label> m_textLabel;
    QPointer<platform::ui::Button> m_actionButton;
};
