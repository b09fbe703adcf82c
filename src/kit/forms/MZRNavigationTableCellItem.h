#pragma once

#include "ui/Image.h"
#include "ui/IndexPath.h"

#include <QMetaType>
#include <QString>

#include <memory>

// One row of a form-like or menu-like table: its row type (0 to 9), its place and
// the values the row shows or edits. Input rows write what was typed back into `text`.
//
// `text` of a password row is the password: items have no debug output and are never
// logged, and a screen calls clearText() once it has used a password.
class MZRNavigationTableCellItem {
public:
    MZRNavigationTableCellItem() = default;
    virtual ~MZRNavigationTableCellItem() = default;
    MZRNavigationTableCellItem(const MZRNavigationTableCellItem&) = delete;
    MZRNavigationTableCellItem& operator=(const MZRNavigationTableCellItem&) = delete;

    static std::shared_ptr<MZRNavigationTableCellItem>
    navigationitemWithTitle(const QString& title, quint64 type, const platform::ui::IndexPath& indexPath);

    quint64 type() const { return m_type; }
    void setType(quint64 type) { m_type = type; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const platform::ui::IndexPath& indexPath() const { return m_indexPath; }
    void setIndexPath(const platform::ui::IndexPath& indexPath) { m_indexPath = indexPath; }
    // The screen's own key for the row.
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    // Null until set; items made by the class operation start with the empty string.
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    // Overwrites the characters held here and leaves the empty string, which also
    // empties the field when the row is shown again.
    void clearText();
    const QString& placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder) { m_placeholder = placeholder; }
    const platform::ui::Image& image() const { return m_image; }
    void setImage(const platform::ui::Image& image) { m_image = image; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

protected:
    // Fills a freshly made item as the class operations promise.
    void setUpWithTitle(const QString& title, quint64 type, const platform::ui::IndexPath& indexPath);

private:
    quint64 m_type = 0;
    QString m_title;
    platform::ui::IndexPath m_indexPath;
    QString m_identifier;
    QString m_text;
    QString m_placeholder;
    platform::ui::Image m_image;
    bool m_selected = false;
};

Q_DECLARE_METATYPE(std::shared_ptr<MZRNavigationTableCellItem>)
