#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// A named colour that several screens share: looked up once, on first use,
// and kept; a colour the lookup does not know stays absent and is not looked
// up again. The first use may come from any thread.
class SharedColor {
public:
    using Lookup = std::function<std::optional<QColor>(const QString& name)>;

    SharedColor(QString name, Lookup lookup);

    const std::optional<QColor>& value() const;
    const QString& name() const { return m_name; }

private:
    QString m_name;
    Lookup m_lookup;
    mutable std::once_flag m_once;
    mutable std::optional<QColor> m_value;
};
