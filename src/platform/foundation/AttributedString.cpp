#include "foundation/AttributedString.h"

namespace platform {

AttributedString::AttributedString(const QString& text, const QVariantMap& attributes) { append(text, attributes); }

void AttributedString::append(const QString& text, const QVariantMap& attributes)
{
    if (text.isEmpty())
        return;
    // Neighbours with equal attributes are one run, as the drawing code expects.
    if (!m_runs.isEmpty() && m_runs.last().attributes == attributes)
        m_runs.last().text += text;
    else
        m_runs.append({text, attributes});
}

void AttributedString::append(const AttributedString& other)
{
    for (const Run& run : other.m_runs)
        append(run.text, run.attributes);
}

QString AttributedString::string() const
{
    QString text;
    for (const Run& run : m_runs)
        text += run.text;
    return text;
}

QVariantMap AttributedString::attributesAtIndex(qsizetype index) const
{
    if (index < 0)
        return {};
    for (const Run& run : m_runs) {
        if (index < run.text.size())
            return run.attributes;
        index -= run.text.size();
    }
    return {};
}

} // namespace platform
