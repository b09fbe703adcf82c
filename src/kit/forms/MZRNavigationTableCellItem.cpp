#include "MZRNavigationTableCellItem.h"

std::shared_ptr<MZRNavigationTableCellItem>
MZRNavigationTableCellItem::navigationitemWithTitle(const QString& title, quint64 type,
                                                    const platform::ui::IndexPath& indexPath)
{
    auto item = std::make_shared<MZRNavigationTableCellItem>();
    item->setUpWithTitle(title, type, indexPath);
    return item;
}

void MZRNavigationTableCellItem::setUpWithTitle(const QString& title, quint64 type,
                                                const platform::ui::IndexPath& indexPath)
{
    m_title = title;
    m_type = type;
    m_indexPath = indexPath;
    m_text = QStringLiteral("");
    m_placeholder = QStringLiteral("");
}

void MZRNavigationTableCellItem::clearText()
{
    // In place when the item alone holds the characters; a shared copy (the field's)
    // keeps its own.
    m_text.fill(QChar());
    m_text = QStringLiteral("");
}
