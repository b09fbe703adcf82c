#pragma once

#include "ui/ViewController.h"

namespace platform::ui {

// A menu column on the left and a pane beside it, both always visible, in every
// orientation. The screens are [menu, pane]; setting a new list swaps what changed, with
// the appearance calls. A screen taken out is not deleted: it stays with the split view
// (deleted with it) until it is shown again or another container takes it, so a pane
// can be put back in the state it was left.
class SplitViewController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kMenuColumnWidth = 320;

    explicit SplitViewController(QObject* parent = nullptr);

    // The menu, then the pane.
    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers);

protected:
    void loadView() override;
    QList<ViewController*> shownChildViewControllers() const override;

private:
    void place(ViewController* controller, int column);

    QList<QPointer<ViewController>> m_viewControllers;
    View* m_separator = nullptr;
};

} // namespace platform::ui
