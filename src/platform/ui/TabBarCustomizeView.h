#pragma once

#include "ui/Image.h"
#include "ui/View.h"

#include <QList>

class QListWidget;

namespace platform::ui {

class NavigationBar;
class NavigationItem;

// The sheet for rearranging tabs: a bar with "Fertig" over a list of every tab, whose
// movable rows can be dragged to another place. It only shows and reports; the tab bar
// controller decides the resulting order and fills the list again.
class TabBarCustomizeView : public View {
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral("Konfigurieren");
    static inline const QString kDoneTitle = QStringLiteral("Fertig");

    struct Entry {
        Image image;
        QString title;
        bool movable = false;
    };

    explicit TabBarCustomizeView(const QRectF& frame = QRectF());

    void setEntries(const QList<Entry>& entries);
    NavigationBar* navigationBar() const { return m_navigationBar; }
    QListWidget* listWidget() const { return m_list; }

    void layoutSubviews() override;

Q_SIGNALS:
    // After the user dragged a row: for each row now, the entry index it showed before.
    void rowsReordered(const QList<int>& previousIndexes);
    void doneTapped();

private:
    NavigationBar* m_navigationBar = nullptr;
    NavigationItem* m_navigationItem = nullptr;
    QListWidget* m_list = nullptr;
    bool m_filling = false;
};

} // namespace platform::ui
