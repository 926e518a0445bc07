/*
 * Builds the search bar as a margin-free layout around one line edit, with a translucent grey
 * fill, a leading icon and a clear button. Text and placeholder are read and written straight on
 * the field. The field's textChanged is passed on as textDidChange; Qt emits textChanged for
 * setText as well as for typing.
 */
#include "platform/qt/views/SearchBar.h"

#include "platform/qt/AssetCatalog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>

namespace platform {

namespace {

// A catalogue colour made translucent, as a style sheet writes it (#AARRGGBB).
QString translucent(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    // HexArgb puts the alpha pair first, the order a style sheet reads for eight hex digits.
    return color.name(QColor::HexArgb);
}

} // namespace

SearchBar::SearchBar(QWidget* parent) : QWidget(parent), m_field(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumHeight(38);
    // The action carries only the icon; it sits before the text inside the field.
    m_field->addAction(AssetCatalog::shared().imageNamed(QStringLiteral("searchFieldIcon")),
                       QLineEdit::LeadingPosition);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: none; border-radius: 10px;"
                                          " padding: 0 6px; font-size: 17px; }")
                               .arg(translucent(SystemColor::gray(), 0.14f)));
    setFocusProxy(m_field);
    // Goes through setPlaceholder so the default also becomes the field's accessible name.
    setPlaceholder(QStringLiteral("Search"));
    // Signal to signal: each textChanged is re-emitted with the same text.
    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::textDidChange);
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString& text)
{
    m_field->setText(text);
}

QString SearchBar::placeholder() const
{
    return m_field->placeholderText();
}

void SearchBar::setPlaceholder(const QString& placeholder)
{
    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(placeholder);
}

} // namespace platform
