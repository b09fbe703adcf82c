#pragma once

#include <QMetaType>
#include <QtGlobal>

// What an account cell shows: 0 a plain label, 1 text, 2 the user name, 3 the password.
class MZRAccountSettingsTableViewCellType {
public:
    MZRAccountSettingsTableViewCellType() = default;
    explicit MZRAccountSettingsTableViewCellType(quint64 type) : m_type(type) {}

    quint64 type() const { return m_type; }
    void setType(quint64 type) { m_type = type; }

private:
    quint64 m_type = 0;
};

Q_DECLARE_METATYPE(MZRAccountSettingsTableViewCellType)
