/*
 * Looks up the named colour at most once per instance through call_once, then returns the kept
 * result.
 */
#include "app/SharedColor.h"

SharedColor::SharedColor(QString name, Lookup lookup) : m_name(std::move(name)), m_lookup(std::move(lookup)) {}

const std::optional<QColor>& SharedColor::value() const
{
    std::call_once(m_once, [this] {
        if (m_lookup)
            m_value = m_lookup(m_name);
    });
    return m_value;
}
